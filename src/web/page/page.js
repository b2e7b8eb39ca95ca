// The page around the game: canvas scaling, the browser's storage for
// settings and a kept ROM set, audio output, full screen, ROM set
// dropping and picking, messages, the service worker and its updates,
// the settings folder as one file, and the window.vantor automation.
// touch.js adds the touch controls through Module.vantorShell.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };
  var kMaxZip = 64 * 1024 * 1024;  // larger archives are refused unread
  var kMaxConfig = 64 * 1024 * 1024;  // larger settings files are refused unread
  var kSyncWait = 8000;  // ms a storage write may take before it counts as failed
  // A set that storage could not keep, for the rest of this visit (tab).
  var kVisitKey = 'vantor.visitROM', kVisitName = 'vantor.visitName';
  // A line to show after the page starts over (a kept set that stopped).
  var kNoticeKey = 'vantor.notice';

  var page = null;          // address of the program's Page
  var storedROM = false;
  var canvas = $('canvas');
  var ctx2d = null, image = null;
  var integerScaling = false;
  var logical = { w: canvas.width, h: canvas.height };

  Module.canvas = canvas;
  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { console.error(t); };

  // ---- Messages ----
  function show(id, on) { $(id).classList.toggle('on', on); }
  function fatal(msg, stored, playing) {
    try { stored = stored || !!sessionStorage.getItem(kVisitKey); } catch (e) {}
    // A kept set that loads but stops the machine would stop it again on
    // every visit: it is forgotten, and the page starts over on the open
    // set with the stop and its advice shown.
    if (stored && playing) {
      try { sessionStorage.setItem(kNoticeKey, msg + '\nThe ROM set was forgotten: playing the open set.'); } catch (e) {}
      if (window.vantor) window.vantor.fatal = msg;
      useOpenSet();
      return;
    }
    show('loading', false);
    $('fataltext').textContent = msg;
    $('fatalopen').hidden = !stored;
    show('fatal', true);
    if (window.vantor) window.vantor.fatal = msg;
  }
  function message(msg) { $('message').textContent = msg; }
  Module.onAbort = function (what) { fatal('The game stopped: ' + what, storedROM); };
  window.addEventListener('error', function (e) {
    if (!$('fatal').classList.contains('on')) fatal('The game stopped: ' + (e.message || e), storedROM);
  });

  // ---- Storage: the settings folder and the kept ROM set live in the
  // browser's IndexedDB; changes are written back a moment later. A write
  // that fails, or that has not ended after kSyncWait (a full storage may
  // never answer), is reported to whoever waits for it. ----
  var flushing = false, again = false, waiters = [], storage = true, storageWarned = false;
  function full(err) {
    var t = String(err && (err.name || err.message) || err);
    return /quota/i.test(t) || /quota/i.test(String(err && err.message));
  }
  function storageError(err) {
    return full(err) ? 'the browser\'s storage for this page is full' : 'the browser did not store it (' + err + ')';
  }
  function flush() {
    if (!storage) { waiters.splice(0).forEach(function (w) { w('this browser keeps no files'); }); return; }
    if (flushing) { again = true; return; }
    flushing = true;
    var done = waiters.splice(0), finished = false;
    var finish = function (err) {
      if (finished) return;
      finished = true;
      flushing = false;
      var why = err ? storageError(err) : '';
      // Said once: a full storage fails every later write too.
      if (why && !storageWarned) { storageWarned = true; message('Settings could not be stored: ' + why); }
      done.forEach(function (w) { w(why); });
      if (again || waiters.length) { again = false; flush(); }
    };
    var timer = setTimeout(function () { finish(new Error('no answer from the storage')); }, kSyncWait);
    try {
      FS.syncfs(false, function (err) { clearTimeout(timer); finish(err); });
    } catch (e) {
      clearTimeout(timer);
      finish(e);
    }
  }
  // Resolves to '' once everything is stored, else to what went wrong.
  function sync() { return new Promise(function (resolve) { waiters.push(resolve); flush(); }); }
  Module.preRun = [function () {
    FS.mkdir('/vantor');
    FS.mkdir('/romset');
    FS.mkdir('/visit');
    try {
      var kept = sessionStorage.getItem(kVisitKey);
      if (kept) FS.writeFile('/visit/ravlin.zip', fromBase64(kept));
    } catch (e) {}
    try {
      FS.mount(IDBFS, {}, '/vantor');
      FS.mount(IDBFS, {}, '/romset');
    } catch (e) {
      storage = false;
      message('This browser keeps no settings: ' + e);
      return;
    }
    addRunDependency('storage');
    FS.syncfs(true, function (err) {
      if (err) { storage = false; message('This browser keeps no settings: ' + err); }
      removeRunDependency('storage');
    });
  }];

  // ---- The picture: the logical screen, scaled to fit the stage with
  // its proportions kept, nearest-neighbour. ----
  // With the touch controls shown, touch.js names the part of the stage
  // the picture may use and where in it the picture goes.
  function layout() {
    var stage = $('stage').getBoundingClientRect();
    var box = shell.area ? shell.area(stage, logical) : null;
    var bw = box ? box.w : stage.width, bh = box ? box.h : stage.height;
    var s = Math.min(bw / logical.w, bh / logical.h);
    if (integerScaling && s >= 1) s = Math.floor(s);
    if (!(s > 0)) s = 1;
    var w = Math.floor(logical.w * s), h = Math.floor(logical.h * s);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    if (box) {
      canvas.style.position = 'absolute';
      canvas.style.left = Math.floor(box.x + (bw - w) / 2) + 'px';
      canvas.style.top = Math.floor(box.y + (box.top ? 0 : (bh - h) / 2)) + 'px';
      if (shell.placed) shell.placed(canvas.getBoundingClientRect(), stage);
    } else {
      canvas.style.position = canvas.style.left = canvas.style.top = '';
    }
  }
  // What touch.js reaches (it is loaded after this file).
  var shell = Module.vantorShell = { area: null, placed: null, layout: function () { layout(); } };
  window.addEventListener('resize', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe($('stage'));
  layout();
  document.addEventListener('fullscreenchange', layout);

  function fromBase64(text) {
    var bin = atob(text), out = new Uint8Array(bin.length);
    for (var i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
    return out;
  }
  function toBase64(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 0x8000)
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    return btoa(parts.join(''));
  }

  function present(ptr, w, h, integer) {
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      image = null;
    }
    if (logical.w !== w || logical.h !== h || integerScaling !== (integer !== 0)) {
      logical = { w: w, h: h };
      integerScaling = integer !== 0;
      layout();
    }
    if (!ctx2d) ctx2d = canvas.getContext('2d');
    if (!image) image = ctx2d.createImageData(w, h);
    image.data.set(HEAPU8.subarray(ptr, ptr + w * h * 4));
    ctx2d.putImageData(image, 0, 0);
    if (window.vantor && !window.vantor.firstPictureAt) window.vantor.firstPictureAt = performance.now();
  }

  // ---- Audio: 48 kHz through an AudioWorklet fed one tick at a time,
  // started by the first key press, click or touch (browsers keep sound
  // off until then). ----
  // The queue of the output: playing starts with `start` frames queued and
  // the oldest are dropped past `most`. Phones get about 50 ms (their
  // ticks arrive less evenly), or 25 ms with the low-latency option.
  var audio = { ctx: null, node: null, played: 0, error: '', start: 1600, most: 4800 };
  shell.audioBuffer = function (start, most) {
    audio.start = start;
    audio.most = most;
    if (audio.node) audio.node.port.postMessage({ start: start, most: most });
  };
  function startAudio() {
    if (audio.ctx) {
      if (audio.ctx.state === 'suspended') audio.ctx.resume();
      return;
    }
    try {
      audio.ctx = new AudioContext({ sampleRate: 48000, latencyHint: 'interactive' });
    } catch (e) {
      audio.error = String(e);
      message('No sound: ' + e);
      return;
    }
    audio.ctx.resume();
    audio.ctx.audioWorklet.addModule('worklet.js').then(function () {
      audio.node = new AudioWorkletNode(audio.ctx, 'vantor-out', { outputChannelCount: [2],
        processorOptions: { start: audio.start, most: audio.most } });
      audio.node.port.onmessage = function (e) { audio.played = e.data; };
      audio.node.connect(audio.ctx.destination);
      $('notice').classList.add('off');
    }).catch(function (e) {
      audio.error = String(e);
      message('No sound: ' + e);
    });
  }
  // A phone's browser lets sound start only at the end of a touch: a
  // context made at its start is resumed then.
  ['keydown', 'mousedown', 'touchend', 'pointerdown', 'pointerup'].forEach(function (t) {
    window.addEventListener(t, startAudio, true);
  });
  // One tick's samples, scaled by the output volume (towards zero, as the
  // desktop's output does).
  function pushAudio(ptr, bytes, gain) {
    if (!audio.node) return;
    var pcm = new Int16Array(bytes >> 1);
    pcm.set(HEAP16.subarray(ptr >> 1, (ptr + bytes) >> 1));
    if (gain < 1) for (var i = 0; i < pcm.length; i++) pcm[i] = Math.trunc(pcm[i] * gain);
    audio.node.port.postMessage(pcm, [pcm.buffer]);
  }

  // ---- Full screen: the stage, through the Fullscreen API. ----
  // With the touch controls the whole page goes full screen (the controls
  // are outside the stage), and the orientation is locked where the
  // browser allows it.
  function fullscreen(on) {
    if (on && !document.fullscreenElement) {
      var el = shell.touch ? document.documentElement : $('stage');
      var p = el.requestFullscreen();
      if (p && p.then) {
        p.then(function () {
          var o = screen.orientation;
          if (shell.touch && o && o.lock) {
            var l = o.lock(/portrait/.test(o.type) ? 'portrait' : 'landscape');
            if (l && l.catch) l.catch(function () {});
          }
        }, function () {});
      }
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen();
    }
  }
  $('fullscreen').addEventListener('click', function () { fullscreen(!document.fullscreenElement); });

  // ---- Focus: the game holds itself while the page has no focus (its
  // PAUSED notice); the page says how to go on. ----
  function focusOverlay() {
    show('paused', page !== null && !Module._vantor_focused(page));
  }
  // After the program's own handlers have seen the event.
  var later = function () { setTimeout(focusOverlay, 0); };
  window.addEventListener('blur', later);
  window.addEventListener('focus', later);
  document.addEventListener('visibilitychange', later);
  $('paused').addEventListener('click', function () { window.focus(); canvas.focus(); focusOverlay(); });

  // ---- ROM sets: a dropped or picked zip archive is checked by the game's
  // loader; a good one is kept in the browser and the page starts over on
  // it, a bad one leaves the game as it is with the loader's message. ----
  function safeName(name) {
    name = String(name).replace(/[\u0000-\u001f\u007f/\\]/g, '_');
    if (name === '' || name === '.' || name === '..' || name.length > 200) name = 'ravlin.zip';
    return name;
  }
  function checkROM(bytes, name) {
    FS.mkdirTree('/tmp/drop');
    var cwd = FS.cwd();
    FS.chdir('/tmp/drop');
    try {
      FS.writeFile(name, bytes);
      return Module.ccallString('vantor_check_romset', [page, name, name]);
    } finally {
      try { FS.unlink(name); } catch (e) {}
      FS.chdir(cwd);
    }
  }
  // Storage full: the set is kept in the tab's session for this visit and
  // the page starts over on it; nothing is kept for the next visit.
  function playForVisit(bytes, name, why) {
    try {
      sessionStorage.setItem(kVisitKey, toBase64(bytes));
      sessionStorage.setItem(kVisitName, name);
    } catch (e) {
      var none = 'loading ' + name + ': ' + why + ', and the set is too large to play without keeping it';
      message(none);
      return Promise.resolve(none);
    }
    try { sessionStorage.setItem(kNoticeKey, 'Storage is full: ' + name + ' plays for this visit only'); } catch (e) {}
    location.reload();
    return Promise.resolve('');
  }
  function loadROM(file) {
    if (page === null) return Promise.resolve('the game has not started');
    var name = safeName(file.name);
    if (file.size > kMaxZip) {
      var big = 'loading ' + name + ': the file is larger than 64 MiB';
      message(big);
      return Promise.resolve(big);
    }
    return file.arrayBuffer().then(function (buf) {
      var bytes = new Uint8Array(buf);
      var err = checkROM(bytes, name);
      if (err) { message(err); return err; }
      FS.writeFile('/romset/ravlin.zip', bytes);
      FS.writeFile('/romset/name.txt', name);
      return sync().then(function (why) {
        if (why) {
          ['/romset/ravlin.zip', '/romset/name.txt'].forEach(function (p) { try { FS.unlink(p); } catch (e) {} });
          return playForVisit(bytes, name, why);
        }
        try { sessionStorage.removeItem(kVisitKey); } catch (e) {}
        location.reload();
        return '';
      });
    }, function (e) {
      // A folder, or a file that went away while it was read.
      var msg = 'loading ' + name + ': cannot read the file (' + (e && e.message || e) + ')';
      message(msg);
      return msg;
    });
  }
  function useOpenSet() {
    try { sessionStorage.removeItem(kVisitKey); sessionStorage.removeItem(kVisitName); } catch (e) {}
    ['/romset/ravlin.zip', '/romset/name.txt'].forEach(function (p) { try { FS.unlink(p); } catch (e) {} });
    return sync().then(function () { location.reload(); });
  }
  $('romfile').addEventListener('change', function () {
    var f = this.files && this.files[0];
    this.value = '';
    if (f) loadROM(f);
  });
  $('openset').addEventListener('click', useOpenSet);
  $('fatalopen').addEventListener('click', useOpenSet);
  $('again').addEventListener('click', function () { location.reload(); });
  var dragDepth = 0;
  window.addEventListener('dragenter', function (e) { e.preventDefault(); dragDepth++; show('drop', true); });
  window.addEventListener('dragleave', function () { if (--dragDepth <= 0) { dragDepth = 0; show('drop', false); } });
  window.addEventListener('dragover', function (e) { e.preventDefault(); });
  window.addEventListener('drop', function (e) {
    e.preventDefault();
    dragDepth = 0;
    show('drop', false);
    var f = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
    if (f) loadROM(f);
  });

  // Calls into the program with a string result.
  Module.ccallString = function (fn, args) {
    var stack = stackSave();
    try {
      var conv = args.map(function (a) {
        if (typeof a !== 'string') return a;
        var n = lengthBytesUTF8(a) + 1, p = stackAlloc(n);
        stringToUTF8(a, p, n);
        return p;
      });
      return UTF8ToString(Module['_' + fn].apply(null, conv));
    } finally {
      stackRestore(stack);
    }
  };
  Module.ccallText = function (fn, ptr, text) {
    var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
    try {
      stringToUTF8(text, p, n);
      return UTF8ToString(Module['_' + fn](ptr, p));
    } finally {
      _free(p);
    }
  };

  // ---- Called by the program ----
  Module.vantorPage = {
    present: present,
    audio: pushAudio,
    fullscreen: fullscreen,
    fatal: fatal,
    ended: function () { flush(); show('ended', true); },
    ready: function (p, stored) {
      page = p;
      storedROM = stored;
      show('loading', false);
      var name = '', visit = null;
      try { visit = sessionStorage.getItem(kVisitKey) ? sessionStorage.getItem(kVisitName) || 'ravlin.zip' : null; } catch (e) {}
      if (stored) { try { name = FS.readFile('/romset/name.txt', { encoding: 'utf8' }); } catch (e) {} }
      $('romname').textContent = visit !== null ? 'ROM set: ' + visit + ' (for this visit)'
        : stored ? 'ROM set: ' + (name || 'ravlin.zip') + ' (kept in this browser)' : 'ROM set: the open set';
      $('openset').hidden = !stored && visit === null;
      try {
        var notice = sessionStorage.getItem(kNoticeKey);
        if (notice) {
          sessionStorage.removeItem(kNoticeKey);
          message(notice);
          storageWarned = /^Storage is full/.test(notice);
        }
      } catch (e) {}
      setInterval(flush, 1000);
      focusOverlay();
      window.vantor.ready = true;
      window.vantor.readyAt = performance.now();
      if (shell.ready) shell.ready(p);
    },
  };
  var replacing = false;  // an imported settings folder must not be saved over
  window.addEventListener('pagehide', function () {
    if (page !== null && !replacing) { Module._vantor_save(page); flush(); }
  });

  // ---- The settings folder as one file: every file under /vantor as
  // {"format": "vantor-settings", "version": 1, "files": {path: base64}}.
  // An import replaces the whole folder and starts the page over. ----
  var kFormat = 'vantor-settings';
  var kPathPart = /^[A-Za-z0-9._+ -]{1,100}$/;
  function walk(dir, rel, out) {
    FS.readdir(dir).forEach(function (n) {
      if (n === '.' || n === '..') return;
      var full = dir + '/' + n, st = FS.stat(full);
      if (FS.isDir(st.mode)) walk(full, rel + n + '/', out);
      else if (FS.isFile(st.mode)) out[rel + n] = toBase64(FS.readFile(full));
    });
    return out;
  }
  function exportSettings() {
    return JSON.stringify({ format: kFormat, version: 1, files: walk('/vantor', '', {}) });
  }
  function downloadSettings() {
    var url = URL.createObjectURL(new Blob([exportSettings()], { type: 'application/json' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = 'vantor-settings.json';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
  }
  // Checks the whole file before anything is changed; resolves to '' (and
  // the page starts over) or to the reason it was refused.
  function importSettings(text) {
    var data, files = [];
    try { data = JSON.parse(text); } catch (e) { return Promise.resolve('not a settings file (' + e.message + ')'); }
    if (!data || data.format !== kFormat || data.version !== 1 || !data.files || typeof data.files !== 'object' ||
        Array.isArray(data.files)) return Promise.resolve('not a settings file of this page');
    var names = Object.keys(data.files);
    for (var i = 0; i < names.length; i++) {
      var parts = names[i].split('/');
      if (parts.length > 4 || !parts.every(function (x) { return kPathPart.test(x) && x !== '.' && x !== '..'; }))
        return Promise.resolve('refused file name in the settings file: ' + JSON.stringify(names[i].slice(0, 100)));
      if (typeof data.files[names[i]] !== 'string') return Promise.resolve('damaged entry: ' + names[i]);
      try { files.push([parts, fromBase64(data.files[names[i]])]); } catch (e) { return Promise.resolve('damaged entry: ' + names[i]); }
    }
    replacing = true;
    (function clear(dir) {
      FS.readdir(dir).forEach(function (n) {
        if (n === '.' || n === '..') return;
        var full = dir + '/' + n;
        if (FS.isDir(FS.stat(full).mode)) { clear(full); FS.rmdir(full); } else FS.unlink(full);
      });
    })('/vantor');
    files.forEach(function (f) {
      var dir = '/vantor/' + f[0].slice(0, -1).join('/');
      if (f[0].length > 1) FS.mkdirTree(dir);
      FS.writeFile('/vantor/' + f[0].join('/'), f[1]);
    });
    return sync().then(function (why) {
      if (why) { replacing = false; message('Settings could not be imported: ' + why); return why; }
      location.reload();
      return '';
    });
  }
  function pickSettings(file) {
    if (file.size > kMaxConfig) { message('Settings file refused: larger than 64 MiB'); return Promise.resolve('too large'); }
    return file.text().then(importSettings).then(function (why) {
      if (why) message('Settings file refused: ' + why);
      return why;
    }, function (e) { var m = 'Settings file refused: cannot read it (' + e + ')'; message(m); return m; });
  }
  shell.downloadSettings = downloadSettings;
  shell.pickSettings = pickSettings;
  shell.message = message;
  shell.fullscreen = fullscreen;
  shell.page = function () { return page; };

  // ---- Service worker: the page from its cache on later visits. A new
  // version found while the page runs waits; "UPDATE READY" offers it
  // (the page never starts over by itself during a game), and a version
  // still waiting at the next start takes over before the game boots. ----
  var sw = { registration: null, waiting: false };
  function offerUpdate(reg) {
    sw.waiting = true;
    $('update').hidden = false;
  }
  function watch(reg) {
    sw.registration = reg;
    if (reg.waiting && navigator.serviceWorker.controller) offerUpdate(reg);
    reg.addEventListener('updatefound', function () {
      var w = reg.installing;
      if (!w) return;
      w.addEventListener('statechange', function () {
        if (w.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(reg);
      });
    });
  }
  function takeUpdate() {
    var reg = sw.registration;
    if (!reg || !reg.waiting) { location.reload(); return; }
    navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
    reg.waiting.postMessage('activate');
  }
  $('update').addEventListener('click', takeUpdate);
  if ('serviceWorker' in navigator && window.isSecureContext) {
    Module.preRun.push(function () {
      // A version that finished installing on an earlier visit: used now,
      // before the game starts (at most a moment's wait).
      // Never more than a few seconds, and never a reload once the game
      // has started.
      addRunDependency('update');
      var done = false, go = function () { if (!done) { done = true; removeRunDependency('update'); } };
      var wait = setTimeout(go, 1000);
      navigator.serviceWorker.getRegistration().then(function (reg) {
        if (!done && reg && reg.waiting && navigator.serviceWorker.controller) {
          clearTimeout(wait);
          setTimeout(go, 3000);
          navigator.serviceWorker.addEventListener('controllerchange', function () { if (!done) location.reload(); });
          reg.waiting.postMessage('activate');
          return;
        }
        go();
      }, go);
    });
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').then(watch, function (e) {
        console.error('no offline copy: ' + e);
      });
    });
  }

  // ---- Automation (tests) ----
  function record(ptr, n) { return HEAPU8.slice(ptr, ptr + n); }
  window.vantor = {
    ready: false,
    fatal: '',
    frame: function () { return Module._vantor_frame(page); },
    pause: function () { Module._vantor_pause(page, 1); },
    resume: function () { Module._vantor_pause(page, 0); },
    // n ticks at once: a whole number from 0 to an hour of ticks.
    step: function (n) {
      var most = Module._vantor_max_step();
      if (typeof n !== 'number' || !Number.isInteger(n) || n < 0 || n > most)
        throw new RangeError('step: the count must be a whole number from 0 to ' + most + ', not ' + String(n).slice(0, 40));
      return Module._vantor_step(page, n) !== 0;
    },
    runScript: function (text) {
      var err = Module.ccallText('vantor_run_script', page, String(text));
      if (err) throw new Error(err);
    },
    state: function () { return record(Module._vantor_state(page), 4613); },
    pixels: function () {
      var w = Module._vantor_pixels_width(page), h = Module._vantor_pixels_height(page);
      return { width: w, height: h, data: record(Module._vantor_pixels(page), w * h * 4) };
    },
    // The latest tick's samples (16-bit stereo, little-endian) and the
    // frames the synthesizer made so far.
    tickAudio: function () { return record(Module._vantor_audio(page), Module._vantor_audio_bytes(page)); },
    audioFrames: function () { return Module._vantor_audio_frames(page); },
    audioState: function () {
      return { context: audio.ctx ? audio.ctx.state : 'none', rate: audio.ctx ? audio.ctx.sampleRate : 0,
               played: audio.played, error: audio.error, start: audio.start, most: audio.most };
    },
    focused: function () { return Module._vantor_focused(page) !== 0; },
    sync: sync,
    save: function () { Module._vantor_save(page); },
    loadROM: loadROM,
    useOpenSet: useOpenSet,
    update: sw,
    exportSettings: exportSettings,
    importSettings: importSettings,
    readSetting: function (name) {
      try { return FS.readFile('/vantor/' + name, { encoding: 'utf8' }); } catch (e) { return null; }
    },
  };
})();

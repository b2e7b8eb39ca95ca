// The page around the game: canvas scaling, the browser's storage for
// settings and a kept ROM set, audio output, full screen, ROM set
// dropping and picking, messages, and the window.vantor automation.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };
  var kMaxZip = 64 * 1024 * 1024;  // larger archives are refused unread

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
  function fatal(msg, stored) {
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
  // browser's IndexedDB; changes are written back a moment later. ----
  var flushing = false, again = false, waiters = [], storage = true;
  function flush() {
    if (!storage) { waiters.splice(0).forEach(function (w) { w(); }); return; }
    if (flushing) { again = true; return; }
    flushing = true;
    var done = waiters.splice(0);
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) message('Settings could not be stored in this browser: ' + err);
      done.forEach(function (w) { w(); });
      if (again || waiters.length) { again = false; flush(); }
    });
  }
  function sync() { return new Promise(function (resolve) { waiters.push(resolve); flush(); }); }
  Module.preRun = [function () {
    FS.mkdir('/vantor');
    FS.mkdir('/romset');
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
  function layout() {
    var stage = $('stage').getBoundingClientRect();
    var s = Math.min(stage.width / logical.w, stage.height / logical.h);
    if (integerScaling && s >= 1) s = Math.floor(s);
    if (!(s > 0)) s = 1;
    canvas.style.width = Math.floor(logical.w * s) + 'px';
    canvas.style.height = Math.floor(logical.h * s) + 'px';
  }
  window.addEventListener('resize', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe($('stage'));
  layout();
  document.addEventListener('fullscreenchange', layout);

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
  }

  // ---- Audio: 48 kHz through an AudioWorklet fed one tick at a time,
  // started by the first key press, click or touch (browsers keep sound
  // off until then). ----
  var audio = { ctx: null, node: null, played: 0, error: '' };
  function startAudio() {
    if (audio.ctx) return;
    try {
      audio.ctx = new AudioContext({ sampleRate: 48000, latencyHint: 'interactive' });
    } catch (e) {
      audio.error = String(e);
      message('No sound: ' + e);
      return;
    }
    audio.ctx.resume();
    audio.ctx.audioWorklet.addModule('worklet.js').then(function () {
      audio.node = new AudioWorkletNode(audio.ctx, 'vantor-out', { outputChannelCount: [2] });
      audio.node.port.onmessage = function (e) { audio.played = e.data; };
      audio.node.connect(audio.ctx.destination);
      $('notice').classList.add('off');
    }).catch(function (e) {
      audio.error = String(e);
      message('No sound: ' + e);
    });
  }
  ['keydown', 'mousedown', 'touchend', 'pointerdown'].forEach(function (t) {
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
  function fullscreen(on) {
    if (on && !document.fullscreenElement) {
      var p = $('stage').requestFullscreen();
      if (p && p.catch) p.catch(function () {});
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
      return sync().then(function () { location.reload(); return ''; });
    }, function (e) {
      // A folder, or a file that went away while it was read.
      var msg = 'loading ' + name + ': cannot read the file (' + (e && e.message || e) + ')';
      message(msg);
      return msg;
    });
  }
  function useOpenSet() {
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
      var name = '';
      if (stored) { try { name = FS.readFile('/romset/name.txt', { encoding: 'utf8' }); } catch (e) {} }
      $('romname').textContent = stored ? 'ROM set: ' + (name || 'ravlin.zip') + ' (kept in this browser)'
                                        : 'ROM set: the open set';
      $('openset').hidden = !stored;
      setInterval(flush, 1000);
      focusOverlay();
      window.vantor.ready = true;
      window.vantor.readyAt = performance.now();
    },
  };
  window.addEventListener('pagehide', function () {
    if (page !== null) { Module._vantor_save(page); flush(); }
  });

  // ---- Automation (tests) ----
  function record(ptr, n) { return HEAPU8.slice(ptr, ptr + n); }
  window.vantor = {
    ready: false,
    fatal: '',
    frame: function () { return Module._vantor_frame(page); },
    pause: function () { Module._vantor_pause(page, 1); },
    resume: function () { Module._vantor_pause(page, 0); },
    step: function (n) { return Module._vantor_step(page, n | 0) !== 0; },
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
               played: audio.played, error: audio.error };
    },
    focused: function () { return Module._vantor_focused(page) !== 0; },
    sync: sync,
    save: function () { Module._vantor_save(page); },
    loadROM: loadROM,
    useOpenSet: useOpenSet,
    readSetting: function (name) {
      try { return FS.readFile('/vantor/' + name, { encoding: 'utf8' }); } catch (e) { return null; }
    },
  };
})();

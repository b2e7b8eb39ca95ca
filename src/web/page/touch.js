// The touch controls: a floating stick on one half of the room the
// picture leaves, fire on the other, COIN, 1P, 2P and MENU at the top
// edge, and the menu (DIP switches, controls, options, full screen, left-handed,
// vibration, sound buffer, ROM set, settings file). They appear once the
// page sees a touch screen (`pointer: coarse`, or a first touch) and not
// before. What they hold reaches the program as a standard pad of its own
// (src/web/main.cpp): the stick is its left stick, each button the pad
// button the control mapping gives its input.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };
  var shell = Module.vantorShell;
  var kDeadZone = 14;       // CSS px from where the thumb landed
  var kStickRadius = 56;    // CSS px: the drawn ring
  var kMinControls = 150;   // CSS px below an upright picture for the thumbs
  var kVibrateFire = 12, kVibrateLost = 180;  // ms
  // The eight directions, by sector counted clockwise from the right
  // (screen y grows downwards, as a pad's stick y does).
  var kDirections = [[1, 0], [1, 1], [0, 1], [-1, 1], [-1, 0], [-1, -1], [0, -1], [1, -1]];
  var kPageSettings = '/vantor/page.json';

  var on = false, page = null;
  var bits = {};            // control name -> bit of its input
  var held = 0, lx = 0, ly = 0;
  var pressedAt = {};       // bit -> tick its press was sent at
  var releaseLater = 0;     // bits let go before any tick saw them
  var prefs = { leftHanded: false, vibrate: true, lowLatency: false };
  var started = false, lives = -1;

  // The program's number of an input, by its options.json name.
  function actionBit(name) {
    var st = stackSave();
    try {
      var n = lengthBytesUTF8(name) + 1, p = stackAlloc(n);
      stringToUTF8(name, p, n);
      var i = Module._vantor_action(p);
      return i < 0 ? 0 : 1 << i;
    } finally {
      stackRestore(st);
    }
  }
  function send() { if (page !== null) Module._vantor_touch(page, held, lx, ly); }
  function tick() { return Module._vantor_frame(page); }
  function press(bit) {
    if (!bit || page === null) return;
    held |= bit;
    releaseLater &= ~bit;
    pressedAt[bit] = tick();
    send();
  }
  // A tap shorter than a tick still counts for one tick.
  function release(bit) {
    if (!bit || page === null) return;
    if (tick() === pressedAt[bit]) { releaseLater |= bit; return; }
    held &= ~bit;
    send();
  }
  function vibrate(ms) {
    if (prefs.vibrate && navigator.vibrate) { try { navigator.vibrate(ms); } catch (e) {} }
  }
  function dueReleases() {
    if (page !== null && releaseLater) {
      var t = tick();
      for (var b = 1; b && releaseLater; b <<= 1) {
        if ((releaseLater & b) && t !== pressedAt[b]) { releaseLater &= ~b; held &= ~b; send(); }
      }
    }
    // A plane lost in a game started here.
    if (page !== null && started) {
      var l = Module._vantor_lives(page);
      if (lives > 0 && l < lives && l < 16) vibrate(kVibrateLost);
      lives = l;
    }
    requestAnimationFrame(dueReleases);
  }

  // ---- Settings of the controls, kept beside the program's ----
  function loadPrefs() {
    try {
      var p = JSON.parse(FS.readFile(kPageSettings, { encoding: 'utf8' }));
      ['leftHanded', 'vibrate', 'lowLatency'].forEach(function (k) { if (typeof p[k] === 'boolean') prefs[k] = p[k]; });
    } catch (e) {}
  }
  function savePrefs() {
    try { FS.writeFile(kPageSettings, JSON.stringify(prefs)); } catch (e) {}
  }
  function applyPrefs() {
    var m = function (n) { return document.querySelector('[data-menu="' + n + '"]'); };
    m('lefthanded').textContent = 'LEFT-HANDED: ' + (prefs.leftHanded ? 'ON' : 'OFF');
    m('vibrate').textContent = 'VIBRATION: ' + (prefs.vibrate ? 'ON' : 'OFF');
    m('latency').textContent = 'SOUND BUFFER: ' + (prefs.lowLatency ? '25' : '50') + ' MS';
    m('vibrate').hidden = !navigator.vibrate;
    // At 48 kHz: 50 ms (25 with the option) queued before playing, twice
    // that at most.
    if (prefs.lowLatency) shell.audioBuffer(1200, 2400);
    else shell.audioBuffer(2400, 4800);
    shell.layout();
  }

  // ---- Where things go ----
  function upright(stage) { return stage.height >= stage.width; }
  // The part of the stage the picture may use: upright, the top of the
  // stage with room left below for the thumbs; sideways, the middle with
  // a strip on each side.
  function area(stage) {
    follow();
    if (upright(stage)) {
      return { x: 0, y: 0, w: stage.width, h: Math.max(stage.height - kMinControls, stage.height / 2), top: true };
    }
    var side = Math.max(100, Math.min(180, stage.width * 0.16));
    return { x: side, y: 0, w: Math.max(stage.width - 2 * side, stage.width / 2), h: stage.height };
  }
  function put(el, x, y, w, h, over) {
    el.style.left = x + 'px';
    el.style.top = y + 'px';
    el.style.width = Math.max(0, w) + 'px';
    el.style.height = Math.max(0, h) + 'px';
    el.classList.toggle('over', over);
  }
  // The stick and fire zones in the room the picture left (over its
  // edges, half transparent, where that room is too small).
  function placed(pic, stageRect) {
    var W = stageRect.width, H = stageRect.height;
    var x0 = pic.left - stageRect.left, x1 = pic.right - stageRect.left, y1 = pic.bottom - stageRect.top;
    var first = $(prefs.leftHanded ? 'firezone' : 'stickzone'), second = $(prefs.leftHanded ? 'stickzone' : 'firezone');
    if (upright(stageRect)) {
      var top = Math.min(y1, H - 100);
      put(first, 0, top, W / 2, H - top, top < y1);
      put(second, W / 2, top, W / 2, H - top, top < y1);
    } else {
      var l = Math.max(x0, 90), r = Math.min(x1, W - 90);
      put(first, 0, 0, l, H, l > x0);
      put(second, r, 0, W - r, H, r < x1);
    }
  }
  // The game's layout follows the phone: upright held upright, wide held
  // sideways.
  // Checked at every layout of the page (a phone's browser may settle its
  // viewport's size only after the program started); the next picture has
  // the new shape.
  function follow() {
    if (!on || page === null) return;
    var wide = window.innerWidth > window.innerHeight ? 1 : 0;
    if (Module._vantor_wide(page) !== wide) Module._vantor_set_layout(page, wide);
  }
  function orient() {
    follow();
    shell.layout();
  }

  // ---- The stick: appears where the thumb lands, keeps its direction
  // outside its ring until the thumb lifts ----
  var stick = { id: null, x: 0, y: 0 };
  function stickMove(e) {
    var dx = e.clientX - stick.x, dy = e.clientY - stick.y, d = Math.hypot(dx, dy);
    var nx = 0, ny = 0;
    if (d >= kDeadZone) {
      var s = Math.round(Math.atan2(dy, dx) / (Math.PI / 4)) & 7;
      nx = kDirections[s][0];
      ny = kDirections[s][1];
    }
    var k = d > kStickRadius ? kStickRadius / d : 1;
    $('knob').style.transform = 'translate(' + dx * k + 'px,' + dy * k + 'px)';
    if (nx !== lx || ny !== ly) { lx = nx; ly = ny; send(); }
  }
  function stickEnd(e) {
    if (e.pointerId !== stick.id) return;
    stick.id = null;
    $('ring').classList.remove('on');
    lx = ly = 0;
    send();
  }
  function wireStick() {
    var z = $('stickzone');
    z.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      if (stick.id !== null) return;
      stick.id = e.pointerId;
      stick.x = e.clientX;
      stick.y = e.clientY;
      try { z.setPointerCapture(e.pointerId); } catch (err) {}
      var r = z.getBoundingClientRect(), ring = $('ring');
      ring.style.left = (e.clientX - r.left) + 'px';
      ring.style.top = (e.clientY - r.top) + 'px';
      ring.classList.add('on');
      stickMove(e);
    });
    z.addEventListener('pointermove', function (e) { if (e.pointerId === stick.id) stickMove(e); });
    z.addEventListener('pointerup', stickEnd);
    z.addEventListener('pointercancel', stickEnd);
    z.addEventListener('lostpointercapture', stickEnd);
  }

  // ---- Buttons held while touched (fire, COIN, 1P, 2P) ----
  function wireHold(el, bit, onPress) {
    var fingers = new Set();
    var down = function (e) {
      e.preventDefault();
      try { el.setPointerCapture(e.pointerId); } catch (err) {}
      if (fingers.has(e.pointerId)) return;
      fingers.add(e.pointerId);
      if (fingers.size === 1) {
        el.classList.add('on');
        press(bit());
        if (onPress) onPress();
      }
    };
    var up = function (e) {
      if (!fingers.delete(e.pointerId) || fingers.size > 0) return;
      el.classList.remove('on');
      release(bit());
    };
    el.addEventListener('pointerdown', down);
    el.addEventListener('pointerup', up);
    el.addEventListener('pointercancel', up);
    el.addEventListener('lostpointercapture', up);
    el.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  }

  // ---- The menu ----
  function menu(open) { $('menu').hidden = !open; }
  function pulse(bit) { press(bit); release(bit); }
  function wireMenu() {
    document.querySelector('[data-control="menu"]').addEventListener('click', function () { menu($('menu').hidden); });
    $('menu').addEventListener('click', function (e) {
      var what = e.target && e.target.getAttribute && e.target.getAttribute('data-menu');
      if (e.target === $('menu')) what = 'close';
      if (!what) return;
      if (what === 'dips') pulse(bits.dips);
      if (what === 'controls') pulse(bits.controls);
      if (what === 'options') pulse(bits.options);
      if (what === 'fullscreen') shell.fullscreen(!document.fullscreenElement);
      if (what === 'lefthanded') prefs.leftHanded = !prefs.leftHanded;
      if (what === 'vibrate') prefs.vibrate = !prefs.vibrate;
      if (what === 'latency') prefs.lowLatency = !prefs.lowLatency;
      if (what === 'export') shell.downloadSettings();
      if (what === 'openset') $('openset').click();
      if (what === 'lefthanded' || what === 'vibrate' || what === 'latency') {
        savePrefs();
        applyPrefs();
        return;
      }
      menu(false);
    });
    $('settingsfile').addEventListener('change', function () {
      var f = this.files && this.files[0];
      this.value = '';
      menu(false);
      if (f) shell.pickSettings(f);
    });
  }

  // ---- Showing the controls ----
  function enable() {
    if (on) return;
    on = true;
    shell.touch = true;
    document.body.classList.add('touch');
    // No pull-to-refresh, pinch or double-tap zoom on the page's own scroller.
    document.documentElement.style.overscrollBehavior = 'none';
    document.documentElement.style.touchAction = 'none';
    $('notice').textContent = 'Touch the screen to turn the sound on';
    shell.area = area;
    shell.placed = placed;
    applyPrefs();
    if (page !== null) start();
  }
  // (This script runs after the page's elements are in place.)
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) enable();
  window.addEventListener('touchstart', enable, { capture: true, passive: true });
  window.addEventListener('pointerdown', function (e) { if (e.pointerType === 'touch') enable(); }, true);
  window.addEventListener('resize', orient);
  window.addEventListener('orientationchange', orient);
  // No double-tap zoom or pinch anywhere once the controls are up.
  document.addEventListener('dblclick', function (e) { if (on) e.preventDefault(); });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  shell.ready = function (p) {
    page = p;
    bits = {
      fire: actionBit('Fire'), coin: actionBit('Coin'), start1: actionBit('Start1'), start2: actionBit('Start2'),
      dips: actionBit('Dips'), controls: actionBit('Controls'), options: actionBit('Options'),
    };
    loadPrefs();
    wireStick();
    wireHold($('firezone'), function () { return bits.fire; }, function () { vibrate(kVibrateFire); });
    var q = function (n) { return document.querySelector('[data-control="' + n + '"]'); };
    wireHold(q('coin'), function () { return bits.coin; });
    var began = function () { started = true; };
    wireHold(q('start1'), function () { return bits.start1; }, began);
    wireHold(q('start2'), function () { return bits.start2; }, began);
    wireMenu();
    if (on) start();
  };
  // Once both the controls and the program are up.
  var looping = false;
  function start() {
    document.querySelector('[data-menu="openset"]').hidden = $('openset').hidden;
    applyPrefs();
    orient();
    send();
    if (!looping) { looping = true; requestAnimationFrame(dueReleases); }
  }
  window.vantorTouch = {
    shown: function () { return on; },
    held: function () { return { held: held, lx: lx, ly: ly }; },
    prefs: function () { return Object.assign({}, prefs); },
  };
})();

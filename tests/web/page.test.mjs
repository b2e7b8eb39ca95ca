// The page as a player uses it: real key presses, the clock, settings and
// statistics kept across a reload, ROM sets dropped or picked, sound after
// the first gesture, the keys the page takes and the pause when it loses
// the focus.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import * as s from './support.mjs';

// Work RAM cells, as offsets into the trace record (work RAM comes first).
const kHeading = 0x002;
const kCredits = 0x186;

const env = s.useBrowser();

async function withPage(query, fn) {
  const p = await s.open(env.browser, env.server.url, query);
  try {
    await fn(p.page, p);
    assert.deepEqual(p.foreign, [], 'the page asked another host');
    assert.deepEqual(p.errors, []);
  } finally {
    await p.ctx.close();
  }
}

const cell = (page, off) => page.evaluate((o) => vantor.state()[o], off);
const waitCell = (page, off, pred, timeout = 10000) =>
  page.waitForFunction(({ o, f }) => eval(f)(vantor.state()[o]), { o: off, f: pred.toString() }, { timeout });

test('real key presses: a coin adds a credit, a start starts a game, a turn turns', async () => {
  await withPage('?test', async (page) => {
    await page.evaluate(() => { vantor.resume(); });
    await page.locator('#canvas').click();  // the page has the focus and the sound starts
    assert.equal(await cell(page, kCredits), 0);
    await page.keyboard.down('5');
    await page.waitForTimeout(150);
    await page.keyboard.up('5');
    await waitCell(page, kCredits, (v) => v === 1);
    // The arcade waits a moment after a coin before it takes a start.
    await page.waitForTimeout(1500);
    const before = await page.evaluate(() => vantor.frame());
    await page.keyboard.down('1');
    await page.waitForTimeout(150);
    await page.keyboard.up('1');
    await waitCell(page, kCredits, (v) => v === 0);
    assert.ok((await page.evaluate(() => vantor.frame())) > before);
    // Once the plane flies, holding a turn key changes its heading.
    await page.waitForTimeout(4000);
    const h0 = await cell(page, kHeading);
    await page.keyboard.down('ArrowLeft');
    await page.waitForTimeout(700);
    await page.keyboard.up('ArrowLeft');
    assert.notEqual(await cell(page, kHeading), h0, 'the heading did not change');
  });
});

test('the page runs 60 ticks a second, and a stall is not made up for', async () => {
  await withPage('?test', async (page) => {
    const rate = await page.evaluate(async () => {
      vantor.resume();
      await new Promise((r) => setTimeout(r, 300));
      const f0 = vantor.frame(), t0 = performance.now();
      await new Promise((r) => setTimeout(r, 3000));
      return (vantor.frame() - f0) * 1000 / (performance.now() - t0);
    });
    assert.ok(Math.abs(rate - 60) <= 3, `${rate} ticks a second`);
    // A second without animation frames (a busy or hidden page) is
    // followed by a few ticks at most, not by sixty at once.
    const burst = await page.evaluate(async () => {
      const f0 = vantor.frame();
      const end = performance.now() + 1000;
      while (performance.now() < end) {}
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return vantor.frame() - f0;
    });
    assert.ok(burst <= 12, `${burst} ticks after the stall`);
    // Paused, the machine stays where it is.
    const still = await page.evaluate(async () => {
      vantor.pause();
      const f0 = vantor.frame();
      await new Promise((r) => setTimeout(r, 500));
      return vantor.frame() - f0;
    });
    assert.equal(still, 0);
  });
});

test('losing the focus holds the game, getting it back lets it go on', async () => {
  await withPage('', async (page) => {
    await page.locator('#canvas').click();
    await page.waitForFunction(() => vantor.frame() > 10);
    const held = await page.evaluate(async () => {
      window.dispatchEvent(new FocusEvent('blur'));
      await new Promise((r) => setTimeout(r, 100));
      const s0 = vantor.state().join(), f0 = vantor.frame();
      await new Promise((r) => setTimeout(r, 500));
      return { same: vantor.state().join() === s0, ticks: vantor.frame() - f0, focused: vantor.focused() };
    });
    assert.equal(held.focused, false);
    assert.ok(held.ticks > 0, 'the clock stopped');
    assert.ok(held.same, 'the machine went on without the focus');
    assert.ok(await page.isVisible('#paused'));
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    const s1 = await page.evaluate(() => vantor.state().join());
    await page.waitForFunction((s) => vantor.state().join() !== s, s1);
  });
});

test('the page takes the keys the browser would act on, except Escape', async () => {
  await withPage('?test', async (page) => {
    await page.locator('#canvas').click();
    await page.evaluate(() => {
      window.seen = {};
      window.addEventListener('keydown', (e) => { window.seen[e.code] = e.defaultPrevented; });
    });
    const keys = { F5: true, F1: true, F11: true, Tab: true, Backspace: true, Space: true, ArrowDown: true,
                   ArrowUp: true, Escape: false, F12: false, KeyQ: false };
    for (const k of Object.keys(keys)) await page.keyboard.press(k === 'KeyQ' ? 'q' : k);
    assert.deepEqual(await page.evaluate(() => window.seen), keys);
  });
});

test('a DIP change survives a reload', async () => {
  const ctx = await env.browser.newContext();
  try {
    // Open the DIP screen, click switch 1 of SW1, close the screen.
    const script = '0 -\n10 Tab\n12 -\n20 Mouse=25,54,Click\n22 -\n30 Tab\n32 -\n';
    let p = await s.open(env.browser, env.server.url, '?test', ctx);
    const first = await p.page.evaluate(async (sc) => {
      vantor.runScript(sc);
      vantor.step(40);
      await vantor.sync();
      return vantor.readSetting('dips.json');
    }, script);
    assert.ok(first, 'no dips.json');
    assert.notDeepEqual(JSON.parse(first), { DSW0: 255, DSW1: 75 });
    await p.page.close();
    p = await s.open(env.browser, env.server.url, '?test', ctx);
    // After the reload the file is there and the machine reads it: the DIP
    // screen opened at the same tick shows the changed item.
    const again = await p.page.evaluate(() => vantor.readSetting('dips.json'));
    assert.equal(again, first);
    const view = async (pg, sc) => pg.evaluate((x) => {
      vantor.runScript(x);
      vantor.step(25);
      return Array.from(vantor.pixels().data);
    }, sc);
    const reloaded = await view(p.page, '0 -\n10 Tab\n12 -\n');
    await p.page.close();
    const fresh = await s.open(env.browser, env.server.url, '?test');
    const unchanged = await view(fresh.page, '0 -\n10 Tab\n12 -\n');
    await fresh.ctx.close();
    const native = s.runNative(['--frames=25', '--screenshot=24:dip.png',
      `--dsw0=${JSON.parse(first).DSW0.toString(16)}`, `--dsw1=${JSON.parse(first).DSW1.toString(16)}`],
      '0 -\n10 Tab\n12 -\n');
    const png = s.readPNG(path.join(native, 'dip.png'));
    fs.rmSync(native, { recursive: true, force: true });
    assert.deepEqual(reloaded, Array.from(png.data), 'the reloaded page does not show the saved switches');
    assert.notDeepEqual(unchanged, reloaded);
  } finally {
    await ctx.close();
  }
});

test('statistics count a game played in the page, and keep it across a reload', async () => {
  const ctx = await env.browser.newContext();
  try {
    let p = await s.open(env.browser, env.server.url, '?test', ctx);
    const text = await p.page.evaluate(async () => {
      vantor.runScript('0 -\n10 Digit5\n14 -\n200 Digit1\n204 -\n');
      vantor.step(700);  // the statistics are saved every 600 ticks
      await vantor.sync();
      return vantor.readSetting('stats.json');
    });
    assert.equal(JSON.parse(text).Life.Games, 1);
    await p.page.reload();
    await p.page.waitForFunction(() => window.vantor && window.vantor.ready);
    assert.equal(JSON.parse(await p.page.evaluate(() => vantor.readSetting('stats.json'))).Life.Games, 1);
  } finally {
    await ctx.close();
  }
});

// The loader's message for a file, as the native runner prints it (after
// its date and time), run in the file's folder.
function nativeMessage(dir, name) {
  try {
    execFileSync(s.headless, [name, '--frames=1'], { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    return String(e.stderr).trim().split('\n')[0].replace(/^\S+ \S+ /, '');
  }
  return '';
}

test('a damaged ROM set shows the loader\'s message and the game goes on with the open set', async () => {
  const dir = fs.mkdtempSync(path.join(s.root, 'build-web/damaged-'));
  const zip = fs.readFileSync(s.romset);
  const damaged = [
    { name: 'junk.zip', bytes: Buffer.from('this is not a zip archive at all, just text') },
    { name: 'cut.zip', bytes: zip.subarray(0, zip.length - 30) },
    { name: 'empty.zip', bytes: Buffer.alloc(0) },
  ];
  try {
    for (const [i, d] of damaged.entries()) {
      const file = path.join(dir, d.name);
      fs.writeFileSync(file, d.bytes);
      const want = nativeMessage(dir, d.name);
      assert.match(want, /^loading /);
      await withPage('?test', async (page) => {
        await page.evaluate(() => { vantor.runScript('0 -\n10 Digit5\n14 -\n'); vantor.step(5); });
        if (i % 2 === 0) {
          await page.setInputFiles('#romfile', file);  // picked with the file chooser
        } else {
          await page.evaluate(({ name, bytes }) => {  // dropped on the page
            const dt = new DataTransfer();
            dt.items.add(new File([new Uint8Array(bytes)], name));
            window.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
          }, { name: d.name, bytes: Array.from(d.bytes) });
        }
        await page.waitForFunction(() => document.getElementById('message').textContent !== '');
        assert.equal(await page.textContent('#message'), want);
        const after = await page.evaluate(() => { vantor.step(30); return [vantor.frame(), vantor.state()[0x186]]; });
        assert.deepEqual(after, [35, 1], 'the game did not go on');
        assert.equal(await page.textContent('#romname'), 'ROM set: the open set');
      });
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('a good ROM set is kept for the next visit, and the open set is a click away', async () => {
  const ctx = await env.browser.newContext();
  try {
    const p = await s.open(env.browser, env.server.url, '?test', ctx);
    await Promise.all([
      p.page.waitForEvent('load'),
      p.page.setInputFiles('#romfile', { name: 'mine.zip', mimeType: 'application/zip',
                                          buffer: fs.readFileSync(s.romset) }),
    ]);
    await p.page.waitForFunction(() => window.vantor && window.vantor.ready);
    assert.equal(await p.page.textContent('#romname'), 'ROM set: mine.zip (kept in this browser)');
    await Promise.all([p.page.waitForEvent('load'), p.page.click('#openset')]);
    await p.page.waitForFunction(() => window.vantor && window.vantor.ready);
    assert.equal(await p.page.textContent('#romname'), 'ROM set: the open set');
  } finally {
    await ctx.close();
  }
});

test('sound: a notice until the first key press, then the audio context runs at 48 kHz and plays', async () => {
  await withPage('', async (page) => {
    assert.equal(await page.evaluate(() => vantor.audioState().context), 'none');
    assert.ok(await page.isVisible('#notice'));
    await page.locator('#canvas').focus();
    await page.keyboard.press('Shift');
    await page.waitForFunction(() => vantor.audioState().played > 4800, null, { timeout: 10000 });
    const a = await page.evaluate(() => vantor.audioState());
    assert.equal(a.context, 'running');
    assert.equal(a.rate, 48000);
    assert.ok(await page.evaluate(() => vantor.audioFrames()) > 0);
    assert.ok(!(await page.isVisible('#notice')));
  });
});

test('integer scaling (I) sizes the canvas by a whole factor, and back', async () => {
  await withPage('?test', async (page) => {
    await page.locator('#canvas').click();
    await page.evaluate(() => vantor.resume());
    await page.waitForFunction(() => vantor.frame() > 5);
    // The canvas as the stage's size says it should be: fitted with its
    // shape kept, or by the largest whole factor.
    const laidOut = (whole) => page.waitForFunction((whole) => {
      const st = document.getElementById('stage').getBoundingClientRect();
      const c = document.getElementById('canvas').getBoundingClientRect();
      const p = vantor.pixels(), f = Math.min(st.width / p.width, st.height / p.height);
      const want = whole ? p.width * Math.floor(f) : Math.floor(p.width * f);
      return Math.abs(c.width - want) < 0.5 && (!whole || Math.floor(f) !== f);
    }, whole, { timeout: 5000 });
    await laidOut(false);
    await page.keyboard.press('i');
    await laidOut(true);
    // A second press in the very next tick would count as the same press
    // held: let a tick see the key up first.
    await page.waitForTimeout(100);
    await page.keyboard.press('i');
    await laidOut(false);
  });
});

test('a kept ROM set that no longer loads: the message in the page, and the way back', async () => {
  const ctx = await env.browser.newContext();
  try {
    const p = await s.open(env.browser, env.server.url, '?test', ctx);
    await p.page.evaluate(async () => {
      FS.writeFile('/romset/ravlin.zip', 'damaged in storage');
      await vantor.sync();
    });
    await p.page.reload();
    await p.page.waitForFunction(() => window.vantor && window.vantor.fatal);
    assert.ok(await p.page.isVisible('#fatal'));
    assert.match(await p.page.textContent('#fataltext'), /^loading \/romset\/ravlin\.zip: /);
    await Promise.all([p.page.waitForEvent('load'), p.page.click('#fatalopen')]);
    await p.page.waitForFunction(() => window.vantor && window.vantor.ready);
    assert.equal(await p.page.textContent('#romname'), 'ROM set: the open set');
  } finally {
    await ctx.close();
  }
});

// The DIP button at the bottom left of the wide layout, and the DIP
// screen's background colour at its top-left corner.
const kDipButton = { x: 39, y: 210 };
const kDipGreen = [18, 60, 34, 255];

test('a touch or a click on the DIP button opens the DIP screen', async () => {
  for (const how of ['touch', 'click']) {
    const ctx = await env.browser.newContext({ hasTouch: how === 'touch', viewport: { width: 1200, height: 760 } });
    try {
      const { page } = await s.open(env.browser, env.server.url, '?test', ctx);
      await page.evaluate(() => vantor.resume());
      await page.waitForFunction(() => vantor.frame() > 5);
      const box = await page.locator('#canvas').boundingBox();
      const x = box.x + (kDipButton.x + 0.5) * box.width / 384, y = box.y + (kDipButton.y + 0.5) * box.height / 216;
      if (how === 'touch') await page.touchscreen.tap(x, y);
      else await page.mouse.click(x, y, { delay: 100 });
      await page.waitForFunction((green) => {
        const p = vantor.pixels();
        return p.width === 384 && Array.from(p.data.subarray(8 * 384 + 8, 8 * 384 + 12)).join() === green.join();
      }, kDipGreen, { timeout: 5000 });
    } finally {
      await ctx.close();
    }
  }
});

test('a standard gamepad: Select tapped inserts a coin, the d-pad turns', async () => {
  const ctx = await env.browser.newContext();
  try {
    // A pad of the standard mapping whose buttons the test sets.
    await ctx.addInitScript(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      window.fakePad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                         axes: [0, 0, 0, 0], buttons };
      window.press = (b, on) => {
        buttons[b] = { pressed: on, touched: on, value: on ? 1 : 0 };
        window.fakePad.timestamp++;
      };
      navigator.getGamepads = () => [window.fakePad];
    });
    const { page } = await s.open(env.browser, env.server.url, '?test', ctx);
    await page.evaluate(() => vantor.resume());
    await page.waitForFunction(() => vantor.frame() > 5);
    await page.evaluate(() => window.press(8, true));
    await page.waitForTimeout(150);
    await page.evaluate(() => window.press(8, false));
    await waitCell(page, kCredits, (v) => v === 1);
    await page.waitForTimeout(1500);
    await page.evaluate(() => window.press(9, true));  // Start: one player
    await page.waitForTimeout(150);
    await page.evaluate(() => window.press(9, false));
    await waitCell(page, kCredits, (v) => v === 0);
    await page.waitForTimeout(4000);
    const h0 = await cell(page, kHeading);
    await page.evaluate(() => window.press(14, true));  // d-pad left
    await page.waitForTimeout(700);
    await page.evaluate(() => window.press(14, false));
    assert.notEqual(await cell(page, kHeading), h0, 'the heading did not change');
  } finally {
    await ctx.close();
  }
});

test('full screen: the button and F11 put the stage in full screen, Escape there leaves the game running', async () => {
  await withPage('?test', async (page) => {
    await page.evaluate(() => vantor.resume());
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('stage'));
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => !document.fullscreenElement);
    await page.locator('#canvas').click();
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('stage'));
    await page.keyboard.press('Escape');
    await page.waitForTimeout(300);
    assert.ok(!(await page.isVisible('#ended')), 'Escape in full screen ended the game');
    const f = await page.evaluate(() => vantor.frame());
    await page.waitForFunction((f) => vantor.frame() > f + 5, f);
  });
});

test('a dropped file that cannot be read is said so, and the game goes on', async () => {
  await withPage('?test', async (page) => {
    const msg = await page.evaluate(() => vantor.loadROM({
      name: 'folder', size: 4096, arrayBuffer: () => Promise.reject(new Error('NotReadableError')),
    }));
    assert.equal(msg, 'loading folder: cannot read the file (NotReadableError)');
    assert.equal(await page.textContent('#message'), msg);
    assert.equal(await page.evaluate(() => vantor.step(10) && vantor.frame()), 10);
  });
});

test('the clock, not the display, sets the pace: 60 ticks a second at 144 and at 30 frames a second', async () => {
  for (const hz of [144, 30]) {
    const ctx = await env.browser.newContext();
    try {
      // A display of this rate: animation frames every 1/hz seconds.
      await ctx.addInitScript((hz) => {
        window.rafCount = 0;
        window.requestAnimationFrame = (cb) => setTimeout(() => { window.rafCount++; cb(performance.now()); }, 1000 / hz);
      }, hz);
      const { page } = await s.open(env.browser, env.server.url, '?test', ctx);
      const rate = await page.evaluate(async () => {
        vantor.resume();
        await new Promise((r) => setTimeout(r, 300));
        const f0 = vantor.frame(), a0 = window.rafCount, t0 = performance.now();
        await new Promise((r) => setTimeout(r, 2000));
        const dt = (performance.now() - t0) / 1000;
        return { ticks: (vantor.frame() - f0) / dt, frames: (window.rafCount - a0) / dt };
      });
      assert.ok(Math.abs(rate.frames - hz) <= hz / 5, `${rate.frames} animation frames a second, not ${hz}`);
      assert.ok(Math.abs(rate.ticks - 60) <= 3, `${rate.ticks} ticks a second at ${hz} Hz`);
    } finally {
      await ctx.close();
    }
  }
});

test('step refuses counts that are not whole numbers from 0 to an hour of ticks', async () => {
  await withPage('?test', async (page) => {
    const refused = await page.evaluate(() => [1e10, -1, NaN, '10', 1.5, Infinity, 216001, undefined, null].map((n) => {
      try { vantor.step(n); return 'ran'; } catch (e) { return e instanceof RangeError && /whole number from 0 to 216000/.test(e.message); }
    }));
    assert.deepEqual(refused, Array(9).fill(true));
    // Nothing ran, and good counts still do.
    assert.equal(await page.evaluate(() => vantor.frame()), 0);
    assert.equal(await page.evaluate(() => vantor.step(0) && vantor.step(7) && vantor.frame()), 7);
  });
});

test('with the storage full a dropped good ROM set says so and plays for this visit', async () => {
  const ctx = await env.browser.newContext();
  try {
    // Every write to IndexedDB fails as a full storage makes it fail.
    await ctx.addInitScript(() => {
      IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    });
    const p = await s.open(env.browser, env.server.url, '?test', ctx);
    await Promise.all([
      p.page.waitForEvent('load'),
      p.page.setInputFiles('#romfile', { name: 'mine.zip', mimeType: 'application/zip', buffer: fs.readFileSync(s.romset) }),
    ]);
    await p.page.waitForFunction(() => window.vantor && window.vantor.ready);
    assert.equal(await p.page.textContent('#message'), 'Storage is full: mine.zip plays for this visit only');
    assert.equal(await p.page.textContent('#romname'), 'ROM set: mine.zip (for this visit)');
    assert.equal(await p.page.evaluate(() => vantor.step(20) && vantor.frame()), 20);
    // Nothing was kept for the next visit.
    assert.equal(await p.page.evaluate(() => FS.analyzePath('/romset/ravlin.zip').exists), false);
    assert.deepEqual(p.errors, []);
  } finally {
    await ctx.close();
  }
});

test('a kept ROM set that stops the machine is forgotten: the stop and its advice show, the open set plays', async () => {
  // The open set with its boot jump table naming a routine that does not exist.
  const dir = fs.mkdtempSync(path.join(s.root, 'build-web/stops-'));
  const ctx = await env.browser.newContext();
  try {
    const bad = path.join(dir, 'stops.zip');
    execFileSync('python3', ['-c', `
import sys, zipfile
src, dst = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(src) as a, zipfile.ZipFile(dst, 'w') as b:
    for i in a.infolist():
        data = bytearray(a.read(i))
        if i.filename.split('/')[-1] == 'rv1':
            data[0x15C8:0x15CA] = b'\\x01\\x00'
        b.writestr(i, bytes(data))
`, s.romset, bad]);
    const p = await s.open(env.browser, env.server.url, '?test', ctx);
    await Promise.all([p.page.waitForEvent('load'),
      p.page.setInputFiles('#romfile', { name: 'stops.zip', mimeType: 'application/zip', buffer: fs.readFileSync(bad) })]);
    await p.page.waitForFunction(() => window.vantor && window.vantor.ready);
    assert.equal(await p.page.textContent('#romname'), 'ROM set: stops.zip (kept in this browser)');
    // The first tick stops the machine; the page starts over on the open set.
    await Promise.all([p.page.waitForEvent('load'), p.page.evaluate(() => { vantor.step(1); })]);
    await p.page.waitForFunction(() => window.vantor && window.vantor.ready);
    assert.equal(await p.page.textContent('#romname'), 'ROM set: the open set');
    const lines = (await p.page.textContent('#message')).split('\n');
    assert.match(lines[0], /^unported routine 0001 /);
    assert.equal(lines[1], 'the ROM set may not be the one this program plays');
    assert.ok(!(await p.page.isVisible('#fatal')));
    assert.equal(await p.page.evaluate(() => vantor.step(30) && vantor.frame()), 30);
    // And the next visit does not meet it again.
    await p.page.reload();
    await p.page.waitForFunction(() => window.vantor && window.vantor.ready);
    assert.equal(await p.page.textContent('#romname'), 'ROM set: the open set');
    assert.equal(await p.page.textContent('#message'), '');
  } finally {
    await ctx.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the page names its icon, and /favicon.ico is there', async () => {
  await withPage('?test', async (page) => {
    assert.equal(await page.evaluate(() => document.querySelector('link[rel=icon]').getAttribute('href')), 'favicon.ico');
    const r = await page.evaluate(async () => {
      const res = await fetch('/favicon.ico');
      return [res.status, Array.from(new Uint8Array(await res.arrayBuffer()).subarray(0, 4))];
    });
    assert.deepEqual(r, [200, [0, 0, 1, 0]]);
  });
});

test('the settings folder exported as one file and imported back, replacing what was there', async () => {
  const ctx = await env.browser.newContext();
  try {
    const p = await s.open(env.browser, env.server.url, '?test', ctx);
    const exported = await p.page.evaluate(async () => {
      vantor.runScript('0 -\n10 Digit5\n14 -\n200 Digit1\n204 -\n');
      vantor.step(700);
      await vantor.sync();
      return vantor.exportSettings();
    });
    const data = JSON.parse(exported);
    assert.equal(data.format, 'vantor-settings');
    assert.equal(JSON.parse(Buffer.from(data.files['stats.json'], 'base64')).Life.Games, 1);
    // Refused whole, with nothing changed: bad names, damaged entries, other files.
    const refused = await p.page.evaluate(async (good) => {
      const g = JSON.parse(good);
      const cases = ['not json', '{"format":"other","version":1,"files":{}}',
        JSON.stringify({ ...g, files: { ...g.files, '../escape': 'AA==' } }),
        JSON.stringify({ ...g, files: { ...g.files, 'a/b/c/d/e': 'AA==' } }),
        JSON.stringify({ ...g, files: { ...g.files, 'x.json': 5 } }),
        JSON.stringify({ ...g, files: { ...g.files, 'x.json': '%%%' } })];
      const out = [];
      for (const c of cases) out.push(await vantor.importSettings(c));
      return { out, stats: vantor.readSetting('stats.json') !== null };
    }, exported);
    assert.ok(refused.out.every((m) => m !== ''), JSON.stringify(refused.out));
    assert.ok(refused.stats);
    // A fresh browser takes the file: its statistics are the exported ones.
    const q = await s.open(env.browser, env.server.url, '?test');
    try {
      await q.page.evaluate(() => { FS.writeFile('/vantor/extra.txt', 'gone after the import'); });
      await Promise.all([q.page.waitForEvent('load'), q.page.evaluate((t) => { vantor.importSettings(t); }, exported)]);
      await q.page.waitForFunction(() => window.vantor && window.vantor.ready);
      assert.equal(JSON.parse(await q.page.evaluate(() => vantor.readSetting('stats.json'))).Life.Games, 1);
      assert.equal(await q.page.evaluate(() => vantor.readSetting('extra.txt')), null);
    } finally {
      await q.ctx.close();
    }
  } finally {
    await ctx.close();
  }
});

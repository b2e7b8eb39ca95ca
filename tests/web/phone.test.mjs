// The page on a phone: touch controls alone play a game (and give the
// ports a pad gives), the layout fits upright and sideways, the page
// installs and plays offline from its service worker and never reloads
// itself for an update; on a desktop none of it shows.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as s from './support.mjs';

// Work RAM cells, as offsets into the trace record.
const kHeading = 0x002;
const kCredits = 0x186;
const kFireHistory = 0x18e;  // bit 0: fire held in the latest frame

const kUpright = { width: 390, height: 844 };
const kSideways = { width: 844, height: 390 };

const env = s.useBrowser();

function phone(viewport = kUpright) {
  return env.browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
}

async function withPhone(query, viewport, fn) {
  const ctx = await phone(viewport);
  try {
    const p = await s.open(env.browser, env.server.url, query, ctx);
    await fn(p.page, p);
    assert.deepEqual(p.foreign, [], 'the page asked another host');
    assert.deepEqual(p.errors, []);
  } finally {
    await ctx.close();
  }
}

// Fingers through the DevTools protocol (several at once, as a phone
// reports them): `down` maps finger ids to CSS points.
async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const down = new Map();
  // The browser hands touches to the page with its animation frames: the
  // page has seen one after two of them.
  const settle = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  // Starts and moves list every finger down; an end lists the fingers
  // that lift.
  const point = (id, p) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 });
  const send = async (type, points) => {
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await settle();
  };
  return {
    async put(id, p) {
      const first = !down.has(id);
      down.set(id, p);
      await send(first ? 'touchStart' : 'touchMove', [...down].map(([i, q]) => point(i, q)));
    },
    async lift(id) {
      const p = down.get(id);
      down.delete(id);
      await send('touchEnd', [point(id, p)]);
    },
  };
}

async function centre(page, control) {
  const b = await page.locator(`[data-control="${control}"]`).boundingBox();
  return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
}

const step = (page, n) => page.evaluate((n) => { vantor.step(n); return vantor.frame(); }, n);
const cell = (page, off) => page.evaluate((o) => vantor.state()[o], off);

test('by touch alone: coin, start, turn, fire, turn and fire held, a third finger on COIN; the trace equals the runner\'s with the same pad inputs', async () => {
  await withPhone('?test', kUpright, async (page) => {
    assert.ok(await page.evaluate(() => vantorTouch.shown()), 'no touch controls on a phone');
    for (const c of ['stick', 'fire', 'coin', 'start1', 'start2', 'menu']) {
      const el = page.locator(`[data-control="${c}"]`);
      assert.ok(await el.isVisible(), `${c} is not shown`);
      assert.ok((await el.getAttribute('aria-label')).length > 3, `${c} has no aria-label`);
    }
    const f = await fingers(page);
    const coin = await centre(page, 'coin'), start = await centre(page, 'start1'), fire = await centre(page, 'fire');
    const stickBox = await page.locator('[data-control="stick"]').boundingBox();
    const thumb = { x: stickBox.x + stickBox.width / 2, y: stickBox.y + stickBox.height / 2 };
    // Each row: what the fingers do, the ticks run after it, and the pad
    // inputs a native run holds for those ticks (the same ports): COIN is
    // the pad's Select, 1P its Start, fire its A, the stick its left stick.
    const rows = [
      [async () => {}, 5, '-'],
      [() => f.put(1, coin), 4, 'Pad.8'],
      [() => f.lift(1), 120, '-'],
      [() => f.put(2, start), 4, 'Pad.9'],
      [() => f.lift(2), 300, '-'],
      // The thumb lands and slides left (past the dead zone): left.
      [() => f.put(3, thumb), 2, '-'],
      [() => f.put(3, { x: thumb.x - 8, y: thumb.y }), 2, '-'],
      [() => f.put(3, { x: thumb.x - 40, y: thumb.y + 6 }), 40, 'Pad.LX=-1'],
      // Far outside the ring and up-left: still active, up and left.
      [() => f.put(3, { x: thumb.x - 150, y: thumb.y - 160 }), 30, 'Pad.LX=-1,Pad.LY=-1'],
      // Fire with the turn held.
      [() => f.put(4, fire), 60, 'Pad.LX=-1,Pad.LY=-1,Pad.0'],
      // A third finger on COIN while turning and firing.
      [() => f.put(5, coin), 4, 'Pad.LX=-1,Pad.LY=-1,Pad.0,Pad.8'],
      [() => f.lift(5), 20, 'Pad.LX=-1,Pad.LY=-1,Pad.0'],
      [() => f.lift(4), 10, 'Pad.LX=-1,Pad.LY=-1'],
      [() => f.lift(3), 30, '-'],
    ];
    let frame = 0, heading0 = 0;
    const script = [];
    for (const [i, [act, ticks, pad]] of rows.entries()) {
      await act();
      script.push(`${frame} ${pad}`);
      frame = await step(page, ticks);
      if (i === 2) assert.equal(await cell(page, kCredits), 1, 'COIN gave no credit');
      if (i === 4) {
        assert.equal(await cell(page, kCredits), 0, '1P started no game');
        heading0 = await cell(page, kHeading);
      }
      if (i === 7) assert.notEqual(await cell(page, kHeading), heading0, 'the stick did not turn the plane');
      if (i === 9) {
        assert.equal((await cell(page, kFireHistory)) & 1, 1, 'fire is not held with the turn');
        assert.deepEqual(await page.evaluate(() => vantorTouch.held()).then((h) => [h.lx, h.ly]), [-1, -1]);
      }
      if (i === 11) assert.equal(await cell(page, kCredits), 1, 'the third finger on COIN gave no credit');
    }
    assert.deepEqual(await page.evaluate(() => vantorTouch.held()), { held: 0, lx: 0, ly: 0 });
    const web = await page.evaluate(() => Array.from(vantor.state()));
    const dir = s.runNative([`--frames=${frame}`, '--trace=t.bin'], script.join('\n') + '\n');
    try {
      const trace = fs.readFileSync(path.join(dir, 't.bin'));
      assert.equal(trace.length / 4613, frame);
      const native = Array.from(trace.subarray(trace.length - 4613));
      const at = web.findIndex((v, i) => v !== native[i]);
      assert.equal(at, -1, `trace record differs first at byte ${at}`);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

test('the stick: a dead zone of about 14 px, then eight equal sectors', async () => {
  await withPhone('?test', kUpright, async (page) => {
    const f = await fingers(page);
    const box = await page.locator('[data-control="stick"]').boundingBox();
    const o = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await f.put(1, o);
    const cases = [
      [10, 0, 0, 0], [0, -12, 0, 0],              // inside the dead zone
      [30, 0, 1, 0], [30, 9, 1, 0], [30, 16, 1, 1], // 22.5 degrees is the border
      [0, 30, 0, 1], [-30, 30, -1, 1], [-30, 0, -1, 0], [-30, -30, -1, -1], [0, -30, 0, -1], [30, -30, 1, -1],
      [400, 5, 1, 0],                              // far beyond the ring
    ];
    for (const [dx, dy, lx, ly] of cases) {
      await f.put(1, { x: o.x + dx, y: o.y + dy });
      const h = await page.evaluate(() => vantorTouch.held());
      assert.deepEqual([h.lx, h.ly], [lx, ly], `at (${dx}, ${dy})`);
    }
    await f.lift(1);
    assert.deepEqual(await page.evaluate(() => vantorTouch.held()), { held: 0, lx: 0, ly: 0 });
  });
});

// The rectangles of the picture and of every control, and how far the
// page could scroll.
const geometry = (page) => page.evaluate(() => {
  const r = (el) => { const b = el.getBoundingClientRect(); return { x: b.x, y: b.y, w: b.width, h: b.height }; };
  return {
    canvas: r(document.getElementById('canvas')),
    controls: Array.from(document.querySelectorAll('[data-control]')).map((el) => ({ c: el.dataset.control, ...r(el) })),
    scroll: [document.scrollingElement.scrollWidth - innerWidth, document.scrollingElement.scrollHeight - innerHeight],
    view: [innerWidth, innerHeight],
    wide: vantor.pixels().width > vantor.pixels().height,
  };
});
const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

test('upright and sideways: the picture and the controls fit without overlapping, and nothing scrolls', async () => {
  for (const [view, wide] of [[kUpright, false], [kSideways, true]]) {
    await withPhone('?test', view, async (page) => {
      await step(page, 3);
      await page.waitForTimeout(100);  // the layout after the first picture
      const g = await geometry(page);
      assert.equal(g.wide, wide, 'the layout does not follow the orientation');
      assert.deepEqual(g.scroll, [0, 0]);
      const c = g.canvas;
      assert.ok(c.x >= 0 && c.y >= 0 && c.x + c.w <= g.view[0] + 0.5 && c.y + c.h <= g.view[1] + 0.5, 'picture off screen');
      // The picture fills the width held upright, and most of the height sideways.
      if (!wide) assert.ok(c.w >= view.width - 1, `picture ${c.w} px wide`);
      else assert.ok(c.h >= view.height * 0.7, `picture ${c.h} px high`);
      for (const k of g.controls) {
        assert.ok(k.w > 30 && k.h > 30, `${k.c} is too small`);
        assert.ok(!overlap(k, c), `${k.c} covers the picture (its score texts)`);
      }
      // A drag on the controls does not move the page.
      const f = await fingers(page);
      const box = g.controls.find((k) => k.c === 'stick');
      await f.put(1, { x: box.x + 20, y: box.y + box.h - 20 });
      await f.put(1, { x: box.x + 20, y: box.y + 5 });
      await f.lift(1);
      assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);
    });
  }
});

test('the left-handed option swaps the stick and fire halves', async () => {
  await withPhone('?test', kUpright, async (page) => {
    const xs = async () => page.evaluate(() => ['stick', 'fire'].map((c) =>
      document.querySelector(`[data-control="${c}"]`).getBoundingClientRect().x));
    const [stick, fire] = await xs();
    assert.ok(stick < fire);
    await page.tap('[data-control="menu"]');
    await page.tap('[data-menu="lefthanded"]');
    await page.tap('[data-menu="close"]');
    const [stick2, fire2] = await xs();
    assert.ok(stick2 > fire2, 'not mirrored');
    assert.equal(await page.evaluate(() => vantorTouch.prefs().leftHanded), true);
  });
});

test('the menu opens the DIP switches, CONTROLS and OPTIONS through the control mapping', async () => {
  const seen = new Map();
  for (const screen of ['dips', 'controls', 'options']) {
    await withPhone('?test', kUpright, async (page) => {
      await step(page, 5);
      await page.tap('[data-control="menu"]');
      assert.ok(await page.isVisible('#menu'));
      await page.tap(`[data-menu="${screen}"]`);
      assert.ok(!(await page.isVisible('#menu')));
      await step(page, 5);
      // Each screen is drawn in the wide picture, on the DIP screen's green
      // ground, and each is a picture of its own.
      const [w, ground, all] = await page.evaluate(() => {
        const p = vantor.pixels();
        return [p.width, Array.from(p.data.subarray(8 * 384 + 8, 8 * 384 + 12)), Array.from(p.data).join(',')];
      });
      assert.deepEqual([w, ground], [384, [18, 60, 34, 255]], screen);
      for (const [other, picture] of seen) assert.notEqual(all, picture, `${screen} shows what ${other} showed`);
      seen.set(screen, all);
    });
  }
});

test('audio starts at the end of the first touch, with a phone-sized buffer', async () => {
  await withPhone('', kUpright, async (page) => {
    assert.equal(await page.evaluate(() => vantor.audioState().context), 'none');
    assert.match(await page.textContent('#notice'), /Touch/);
    await page.tap('[data-control="fire"]');
    await page.waitForFunction(() => vantor.audioState().played > 2400, null, { timeout: 10000 });
    const a = await page.evaluate(() => vantor.audioState());
    assert.equal(a.context, 'running');
    assert.deepEqual([a.start, a.most], [2400, 4800]);
  });
});

test('a desktop with no touch shows none of the touch controls', async () => {
  const p = await s.open(env.browser, env.server.url, '?test');
  try {
    assert.equal(await p.page.evaluate(() => vantorTouch.shown()), false);
    for (const sel of ['[data-control]', '#menu', '#update']) {
      for (const el of await p.page.locator(sel).all()) assert.ok(!(await el.isVisible()), `${sel} is shown`);
    }
    assert.equal(await p.page.evaluate(() => document.body.className), '');
  } finally {
    await p.ctx.close();
  }
});

// ---- Installing and playing offline ----

test('the manifest parses and Chromium finds the page installable', async () => {
  // Chromium installs nothing from an incognito context: a profile of its own.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-profile-'));
  let ctx = null;
  try {
    ctx = await s.chromium.launchPersistentContext(profile, { ...s.launchOptions(),
      viewport: kUpright, hasTouch: true, isMobile: true });
    const { page } = await s.open(env.browser, env.server.url, '', ctx);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const m = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(m.name, 'Vantor');
    assert.match(m.display, /^(fullscreen|standalone)$/);
    assert.equal(m.start_url, './');
    const icons = Object.fromEntries(m.icons.map((i) => [`${i.sizes} ${i.purpose}`, i.src]));
    for (const [key, n] of [['192x192 any', 192], ['512x512 any', 512], ['512x512 maskable', 512]]) {
      assert.ok(icons[key], `no ${key} icon`);
      const png = s.readPNG(path.join(s.site, icons[key]));
      assert.deepEqual([png.width, png.height], [n, n]);
    }
    // A maskable icon is opaque to its corners.
    const mask = s.readPNG(path.join(s.site, icons['512x512 maskable']));
    assert.equal(mask.data[3], 255);
    const cdp = await ctx.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  } finally {
    await ctx?.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('after the first visit the service worker controls the page, and offline a reload plays (from a folder of a site)', async () => {
  // The page as a site serves it under /play/.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-site-'));
  let server = null;
  const ctx = await phone();
  try {
    fs.cpSync(s.site, path.join(dir, 'play'), { recursive: true });
    server = await s.serve(dir);
    const url = server.url + 'play/';
    const { page, errors, foreign } = await s.open(env.browser, url, '?test', ctx);
    assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.ready).scope), url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await ctx.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.vantor && (vantor.ready || vantor.fatal), null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => vantor.fatal), '');
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
    // It plays: a coin by touch gives a credit.
    const f = await fingers(page);
    await step(page, 5);
    await f.put(1, await centre(page, 'coin'));
    await step(page, 4);
    await f.lift(1);
    await step(page, 10);
    assert.equal(await cell(page, kCredits), 1);
    // The sound's worklet comes from the cache too.
    await page.tap('[data-control="fire"]');
    await page.waitForFunction(() => vantor.audioState().context === 'running' && vantor.audioState().error === '');
    assert.deepEqual(errors, []);
    assert.deepEqual(foreign, [], 'the page asked outside its folder');
  } finally {
    await ctx.close();
    server?.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('an update served while a game runs does not reload the page; UPDATE READY starts it', async () => {
  // A copy of the site that the test changes.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-site-'));
  let server = null;
  const ctx = await phone();
  try {
    fs.cpSync(s.site, dir, { recursive: true });
    server = await s.serve(dir);
    const { page } = await s.open(env.browser, server.url, '', ctx);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    // A game: a coin and a start by touch with the clock running.
    const f = await fingers(page);
    await f.put(1, await centre(page, 'coin'));
    await page.waitForTimeout(200);
    await f.lift(1);
    await page.waitForFunction(() => vantor.state()[0x186] === 1);
    await page.waitForTimeout(1600);
    await f.put(2, await centre(page, 'start1'));
    await page.waitForTimeout(200);
    await f.lift(2);
    await page.waitForFunction(() => vantor.state()[0x186] === 0);
    await page.evaluate(() => { window.stillHere = true; });
    // The new version: a service worker of another version (so a new cache
    // of every file), and a changed page.
    const sw = path.join(dir, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
    fs.appendFileSync(path.join(dir, 'index.html'), '<!-- the next version -->\n');
    await page.evaluate(async () => { const r = await navigator.serviceWorker.getRegistration(); await r.update(); });
    await page.waitForSelector('#update', { state: 'visible', timeout: 15000 });
    const f0 = await page.evaluate(() => vantor.frame());
    await page.waitForTimeout(1500);
    assert.equal(await page.evaluate(() => window.stillHere), true, 'the page reloaded');
    assert.ok((await page.evaluate(() => vantor.frame())) > f0 + 30, 'the game stopped');
    // The next start (another tab here, as the game goes on in this one)
    // runs the new version: its cache is the only one left.
    const caches0 = await page.evaluate(() => caches.keys());
    assert.equal(caches0.length, 2);
    const next = await ctx.newPage();
    await next.goto(server.url);
    await next.waitForFunction(() => window.vantor && vantor.ready, null, { timeout: 30000 });
    assert.deepEqual(await next.evaluate(() => caches.keys()), ['vantor-next']);
    assert.match(await next.evaluate(async () => (await fetch('index.html')).text()), /the next version/);
    await next.close();
    assert.equal(await page.evaluate(() => window.stillHere), true, 'the game\'s page reloaded');
    // Taken by the player: the page starts over under the new version.
    await Promise.all([page.waitForEvent('load'), page.tap('#update')]);
    await page.waitForFunction(() => window.vantor && vantor.ready);
    assert.notEqual(await page.evaluate(() => window.stillHere), true);
    assert.ok(!(await page.isVisible('#update')));
  } finally {
    await ctx.close();
    server?.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// Figures of the page (not a test): the cost of a whole tick in the page
// (machine, picture, audio; step() over 3600 ticks from power-on, then
// over the next 3600, when the browser has optimised the hot code) against
// the native runner's over the same frames, the same at a phone's viewport
// with the touch controls up, the page's payload (what the service worker
// keeps) and the time from navigation to ready, and from navigation to the
// first picture on a start from the service worker's cache.
//   node bench/web/figures.mjs   (after scripts/web --build-only)
// VANTOR_HEADLESS names the native runner (best a Release build).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as s from '../../tests/web/support.mjs';

const ticks = 3600, rounds = 5;
const script = s.randomScript(11, ticks, false);
const median = (a) => a.slice().sort((x, y) => x - y)[a.length >> 1];

// Every file the service worker keeps, from its own list, and itself.
const swText = fs.readFileSync(path.join(s.site, 'sw.js'), 'utf8');
const cached = [...swText.matchAll(/^ {2}'([^']+)',$/gm)].map((m) => m[1]);
const payload = [...cached, 'sw.js'].map((f) => [f, fs.statSync(path.join(s.site, f)).size]);
const total = payload.reduce((n, [, b]) => n + b, 0);
const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };

const server = await s.serve();
const browser = await s.launch();
const page = [], pageWarm = [], ready = [], phoneTick = [], cachedPicture = [], cachedReady = [], network = [];
async function ticksIn(pg) {
  return pg.evaluate(({ script, ticks }) => {
    vantor.runScript(script);
    const t0 = performance.now();
    vantor.step(ticks);
    const t1 = performance.now();
    vantor.step(ticks);  // the same code again, now compiled by the optimising tier
    return [(t1 - t0) / ticks, (performance.now() - t1) / ticks];
  }, { script, ticks });
}
try {
  for (let r = 0; r < rounds; r++) {
    const { page: pg, ctx } = await s.open(browser, server.url, '?test');
    ready.push(await pg.evaluate(() => vantor.readyAt));  // performance.now() counts from navigation
    const [cold, warm] = await ticksIn(pg);
    page.push(cold);
    pageWarm.push(warm);
    await ctx.close();
  }
  for (let r = 0; r < rounds; r++) {
    const ctx = await browser.newContext(phone);
    const { page: pg } = await s.open(browser, server.url, '', ctx);
    await pg.evaluate(() => navigator.serviceWorker.ready);
    await pg.waitForFunction(() => navigator.serviceWorker.controller !== null);
    // The start from the cache: a new navigation of the controlled page.
    await pg.goto(server.url);
    await pg.waitForFunction(() => window.vantor && vantor.firstPictureAt, null, { timeout: 30000 });
    const t = await pg.evaluate(() => ({
      picture: vantor.firstPictureAt, ready: vantor.readyAt,
      net: performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))
        .reduce((n, e) => n + (e.transferSize || 0), 0),
    }));
    cachedPicture.push(t.picture);
    cachedReady.push(t.ready);
    network.push(t.net);
    await pg.goto(server.url + '?test');
    await pg.waitForFunction(() => window.vantor && vantor.ready);
    phoneTick.push((await ticksIn(pg))[1]);
    await ctx.close();
  }
} finally {
  await browser.close();
  server.close();
}

// Native: the runner for `ticks` frames less the runner for one frame.
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-fig-'));
fs.writeFileSync(path.join(dir, 'k.txt'), script);
const run = (n) => {
  const t0 = process.hrtime.bigint();
  execFileSync(s.headless, [s.romset, `--frames=${n}`, `--keys=${path.join(dir, 'k.txt')}`]);
  return Number(process.hrtime.bigint() - t0) / 1e6;
};
const native = [], nativeNext = [];
for (let r = 0; r < rounds; r++) {
  const one = run(1), first = run(ticks), both = run(2 * ticks);
  native.push((first - one) / (ticks - 1));
  nativeNext.push((both - first) / ticks);
}
fs.rmSync(dir, { recursive: true, force: true });

const p = median(page), n = median(native);
console.log(`tick in the page: ${p.toFixed(3)} ms (median of ${rounds} x ${ticks} stepped ticks)`);
const nn = median(nativeNext), w = median(pageWarm);
console.log(`tick native:      ${n.toFixed(3)} ms (${path.basename(s.headless)}); page / native = ${(p / n).toFixed(2)}`);
console.log(`ticks ${ticks + 1}-${2 * ticks} (the page's code optimised by then): page ${w.toFixed(3)} ms, native ${nn.toFixed(3)} ms; page / native = ${(w / nn).toFixed(2)}`);
console.log(`tick at a phone's viewport (390 x 844, touch controls up), ticks ${ticks + 1}-${2 * ticks}: ${median(phoneTick).toFixed(3)} ms`);
console.log(`payload kept by the service worker: ${(total / 1024).toFixed(0)} KiB (${payload.map(([f, b]) => `${f} ${b}`).join(', ')})`);
console.log(`navigation to ready: ${median(ready).toFixed(0)} ms (median of ${rounds})`);
console.log(`start from the cache: navigation to ready ${median(cachedReady).toFixed(0)} ms, to the first picture ${median(cachedPicture).toFixed(0)} ms; ${median(network)} bytes from the network (median of ${rounds})`);

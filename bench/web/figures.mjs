// Figures of the page (not a test): the cost of a whole tick in the page
// (machine, picture, audio; step() over 3600 ticks from power-on, then
// over the next 3600, when the browser has optimised the hot code) against
// the native runner's over the same frames, the page's payload and the
// time from navigation to ready.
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

const payload = ['index.html', 'index.js', 'index.wasm', 'worklet.js']
  .map((f) => [f, fs.statSync(path.join(s.site, f)).size]);
const total = payload.reduce((n, [, b]) => n + b, 0);

const server = await s.serve();
const browser = await s.launch();
const page = [], pageWarm = [], ready = [];
try {
  for (let r = 0; r < rounds; r++) {
    const { page: pg, ctx } = await s.open(browser, server.url, '?test');
    ready.push(await pg.evaluate(() => vantor.readyAt));  // performance.now() counts from navigation
    const [cold, warm] = await pg.evaluate(({ script, ticks }) => {
      vantor.runScript(script);
      const t0 = performance.now();
      vantor.step(ticks);
      const t1 = performance.now();
      vantor.step(ticks);  // the same code again, now compiled by the optimising tier
      return [(t1 - t0) / ticks, (performance.now() - t1) / ticks];
    }, { script, ticks });
    page.push(cold);
    pageWarm.push(warm);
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
console.log(`payload: ${(total / 1024).toFixed(0)} KiB (${payload.map(([f, b]) => `${f} ${b}`).join(', ')})`);
console.log(`navigation to ready: ${median(ready).toFixed(0)} ms (median of ${rounds})`);

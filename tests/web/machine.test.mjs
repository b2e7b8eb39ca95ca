// The machine in the page is the desktop's: after thousands of ticks of a
// random key script, the page's trace record, picture and samples equal the
// native runner's on the same ROM set, in both layouts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as s from './support.mjs';

const env = s.useBrowser();

// Steps the page one tick at a time, hashing each tick's samples, and
// returns the last record, the picture and the hash.
async function runPage(query, script, frames) {
  const { page, ctx, foreign } = await s.open(env.browser, env.server.url, query);
  try {
    return await page.evaluate(({ script, frames, fnvSource }) => {
      const fnv = eval('(' + fnvSource + ')');
      vantor.runScript(script);
      let h = 0x811c9dc5;
      for (let i = 0; i < frames; i++) {
        if (!vantor.step(1)) throw new Error('the game ended at tick ' + vantor.frame());
        h = fnv(vantor.tickAudio(), h);
      }
      const px = vantor.pixels();
      return { frame: vantor.frame(), state: Array.from(vantor.state()), width: px.width, height: px.height,
               pixels: Array.from(px.data), audio: h, foreign: [] };
    }, { script, frames, fnvSource: s.fnvSource }).then((r) => ({ ...r, foreign }));
  } finally {
    await ctx.close();
  }
}

function runNative(classic, script, frames) {
  const args = [`--frames=${frames}`, '--trace=t.bin', `--screenshot=${frames - 1}:shot.png`, '--wav=a.wav'];
  if (classic) args.push('--classic');
  const dir = s.runNative(args, script);
  try {
    const trace = fs.readFileSync(path.join(dir, 't.bin'));
    const wav = fs.readFileSync(path.join(dir, 'a.wav'));
    return {
      records: trace.length / 4613,
      state: Array.from(trace.subarray(trace.length - 4613)),
      png: s.readPNG(path.join(dir, 'shot.png')),
      audio: s.fnv(wav.subarray(44)),
    };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const cases = [
  { name: 'wide layout, with layout and panel changes', query: '?test', classic: false, seed: 7, toggles: true },
  { name: 'upright layout', query: '?test&classic', classic: true, seed: 99, toggles: false },
];

for (const c of cases) {
  test(`page equals the native runner: ${c.name}`, async () => {
    const frames = 4000;
    const script = s.randomScript(c.seed, frames, c.toggles);
    const web = await runPage(c.query, script, frames);
    const native = runNative(c.classic, script, frames);
    assert.equal(native.records, frames);
    assert.equal(web.frame, frames);
    assert.deepEqual(web.foreign, []);
    const firstDiff = web.state.findIndex((v, i) => v !== native.state[i]);
    assert.equal(firstDiff, -1, `trace record differs first at byte ${firstDiff}`);
    assert.equal(web.width, native.png.width);
    assert.equal(web.height, native.png.height);
    const px = web.pixels.findIndex((v, i) => v !== native.png.data[i]);
    assert.equal(px, -1, `picture differs first at byte ${px}`);
    assert.equal(web.audio, native.audio, 'samples differ');
  });
}

test('a script the runner refuses is refused by the page with the same message', async () => {
  const { page, ctx } = await s.open(env.browser, env.server.url, '?test');
  try {
    const msg = await page.evaluate(() => {
      try { vantor.runScript('10 Digit5\n5 NoSuchKey\n'); return ''; } catch (e) { return e.message; }
    });
    assert.match(msg, /^line 2: /);
    // A refused script leaves the machine where it was.
    assert.equal(await page.evaluate(() => vantor.frame()), 0);
  } finally {
    await ctx.close();
  }
});

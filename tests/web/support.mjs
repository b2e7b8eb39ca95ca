// Shared pieces of the page tests: the page served from 127.0.0.1, Debian's
// Chromium driven headless, the native runner on the same open ROM set, a
// PNG reader for its screenshots and seeded random key scripts.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.VANTOR_WEB_SITE || path.join(root, 'build-web/page/site');
export const headless = process.env.VANTOR_HEADLESS || path.join(root, 'build/vantor-headless');
export const romset = process.env.VANTOR_ROMSET || path.join(root, 'build-web/host/romset/ravlin.zip');

// Serves the page (or another folder) on a free port of 127.0.0.1;
// resolves to {url, close}.
export function serve(dir = site) {
  return new Promise((resolve, reject) => {
    const py = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'], {
      cwd: dir, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    const onData = (d) => {
      out += d;
      const m = /port (\d+)/.exec(out);
      if (m) {
        py.stdout.off('data', onData);
        resolve({ url: `http://127.0.0.1:${m[1]}/`, close: () => py.kill() });
      }
    };
    py.stdout.on('data', onData);
    py.stderr.on('data', () => {});
    py.on('error', reject);
    py.on('exit', (c) => reject(new Error(`http.server ended (${c}): ${out}`)));
  });
}

// For a test file: the page served and a browser, from before its first
// test until after its last.
export function useBrowser() {
  const env = { server: null, browser: null };
  before(async () => {
    env.server = await serve();
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    env.server?.close();
  });
  return env;
}

export { chromium };
export function launchOptions() {
  return {
    executablePath: process.env.VANTOR_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--mute-audio'],
  };
}
export async function launch() {
  return chromium.launch(launchOptions());
}

// A fresh page (its own storage) at url + query, waiting until the
// machine is booted. Requests to any other host fail the test.
export async function open(browser, url, query = '?test', context = null) {
  const ctx = context || (await browser.newContext({ viewport: { width: 1200, height: 760 } }));
  const page = await ctx.newPage();
  const foreign = [];
  page.on('request', (r) => { if (!r.url().startsWith(url)) foreign.push(r.url()); });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url + query);
  await page.waitForFunction(() => window.vantor && (window.vantor.ready || window.vantor.fatal), null,
    { timeout: 30000 });
  const fatal = await page.evaluate(() => window.vantor.fatal);
  if (fatal) throw new Error('page fatal: ' + fatal);
  return { ctx, page, foreign, errors };
}

// The native runner; returns the folder with its outputs.
export function runNative(args, script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-web-'));
  const keys = path.join(dir, 'keys.txt');
  fs.writeFileSync(keys, script);
  execFileSync(headless, [romset, `--keys=${keys}`, ...args], { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  return dir;
}

// Decodes an 8-bit RGBA PNG (what the runner writes) to {width, height, data}.
export function readPNG(file) {
  const buf = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 6 || body[12] !== 0) throw new Error('not 8-bit RGBA');
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 4, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= 4 ? out[y * stride + x - 4] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? out[(y - 1) * stride + x - 4] : 0;
      let v = line[x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return { width, height, data: out };
}

// A random key script from a seed: every 5-40 frames a new set of held
// inputs among the game's keys (coins and starts now and then, turning and
// firing most of the time), with layout and panel changes when `toggles`.
export function randomScript(seed, frames, toggles) {
  let s = seed >>> 0;
  const rnd = () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 4294967296;
  };
  const lines = ['0 -'];
  for (let f = 30; f < frames; f += 5 + Math.floor(rnd() * 36)) {
    const keys = [];
    const r = rnd();
    if (r < 0.08) keys.push('Digit5');
    else if (r < 0.14) keys.push('Digit1');
    else if (r < 0.17) keys.push('Digit2');
    else if (toggles && r < 0.19) keys.push('L');
    else if (toggles && r < 0.21) keys.push('P');
    if (rnd() < 0.6) keys.push(rnd() < 0.5 ? 'ArrowLeft' : 'ArrowRight');
    if (rnd() < 0.3) keys.push(rnd() < 0.5 ? 'ArrowUp' : 'ArrowDown');
    if (rnd() < 0.5) keys.push('Z');
    lines.push(`${f} ${keys.length ? keys.join(',') : '-'}`);
  }
  return lines.join('\n') + '\n';
}

// FNV-1a over bytes, the same in the page and here.
export function fnv(bytes, h = 0x811c9dc5) {
  for (let i = 0; i < bytes.length; i++) {
    h ^= bytes[i];
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h >>> 0;
}
export const fnvSource = fnv.toString();

// Size and speed of the browser build, in headless Chromium on this machine (a benchmark, not a
// test: it prints figures and their spread, and fails nothing). Run: scripts/web --bench
//   - the .wasm gzipped (target: at most 1.5 MB);
//   - first frame: from navigation start to the end of the game's first frame, over fresh loads
//     with the files served from this machine (target: within 1.5 s);
//   - main-thread time of the game's frame function in the puzzle "+#+" while it plays itself
//     (target: at most 4 ms).
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const BUILD = process.env.SUMCROSS_WEB_BUILD || join(ROOT, 'build-web');
const LOADS = 9;
const PUZZLE_SECONDS = 5; // about 300 frames: the game keeps its last 600

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { n: sorted.length, min: sorted[0], median: at(0.5), p90: at(0.9), max: sorted[sorted.length - 1] };
}
const ms = (s) => `median ${s.median.toFixed(2)} ms (min ${s.min.toFixed(2)}, p90 ${s.p90.toFixed(2)}, max ${s.max.toFixed(2)}, n=${s.n})`;

const wasm = readFileSync(join(BUILD, 'sumcross.wasm'));
const gz = gzipSync(wasm, { level: 9 }).length;
console.log(`sumcross.wasm: ${(wasm.length / 1e6).toFixed(2)} MB, gzipped ${(gz / 1e6).toFixed(2)} MB (target <= 1.5 MB)`);
for (const file of ['sumcross.js', 'sumcross.data']) {
  const bytes = readFileSync(join(BUILD, file));
  console.log(`${file}: ${(bytes.length / 1e6).toFixed(2)} MB, gzipped ${(gzipSync(bytes).length / 1e6).toFixed(2)} MB`);
}

const server = await startServer(BUILD, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.SUMCROSS_CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
});
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
try {
  const firstFrames = [];
  for (let i = 0; i < LOADS; i++) {
    // A fresh context each time: no service worker, no cached compile.
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(base);
    await page.waitForFunction(() => performance.getEntriesByName('sumcross-first-frame').length > 0, null, { timeout: 60_000 });
    firstFrames.push(await page.evaluate(() => performance.getEntriesByName('sumcross-first-frame')[0].startTime));
    await context.close();
  }
  console.log(`first frame after navigation: ${ms(stats(firstFrames))} (target <= 1500 ms)`);

  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.goto(base + '?level=' + encodeURIComponent('+#+') + '&autoplay&no-analytics');
  await page.waitForFunction(() => performance.getEntriesByName('sumcross-first-frame').length > 0, null, { timeout: 60_000 });
  await page.waitForTimeout(1000); // past loading and the first layout
  const frameTimes = async () => JSON.parse(await page.evaluate(() => Module.ccall('sumcross_frame_times', 'string', [], [])));
  const before = (await frameTimes()).length;
  await page.waitForTimeout(PUZZLE_SECONDS * 1000);
  const frames = (await frameTimes()).slice(before);
  const screen = JSON.parse(await page.evaluate(() => Module.ccall('sumcross_describe_screen', 'string', ['string'], [''])));
  console.log(`puzzle "+#+" (${screen.scene}, ${screen.tiles.length} tiles), frame function on the main thread: ${ms(stats(frames))} (target <= 4 ms)`);
  await context.close();
} finally {
  await browser.close();
  await server.stop();
}

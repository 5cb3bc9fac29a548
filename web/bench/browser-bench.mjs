// Size and speed of the browser build, in headless Chromium on this machine (a benchmark, not a
// test: it prints figures and their spread, and fails nothing). Run: scripts/web --bench
//   - every file of the site: raw, gzip and Brotli bytes (targets: wasm at most 1.0 MB Brotli,
//     the data file at most 100 KB, a first visit at most 1.5 MB);
//   - first frame after navigation, fresh profile, on this machine's loopback and on a slow
//     link (1.6 Mbit/s, 150 ms a request);
//   - main-thread time of the game's frame function in the puzzle "+#+" while it plays itself
//     (dragging tiles), at full speed and with the CPU slowed 4x, side by side (target: p90 at
//     most 4 ms slowed).
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { firstFrame, launchBenchBrowser, PHONE, puzzleFrames, stats } from './phone-bench.mjs';
import { startServer } from '../serve.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const BUILD = process.env.SUMCROSS_WEB_BUILD || join(ROOT, 'build-web');
const SITE = join(BUILD, 'site');
const FAST_LOADS = 7;
const SLOW_LOADS = 3;
const SLOW_LINK = { offline: false, latency: 150, downloadThroughput: 200_000, uploadThroughput: 200_000 };
const PUZZLE_SECONDS = 5; // about 300 frames: the game keeps its last 600
const ROUNDS = 3; // of full speed and slowed, alternating

const ms = (s) => `median ${s.median.toFixed(2)} ms (min ${s.min.toFixed(2)}, p90 ${s.p90.toFixed(2)}, max ${s.max.toFixed(2)}, n=${s.n})`;

let raw = 0, gzip = 0, brotli = 0;
console.log('file                               raw      gzip    brotli');
for (const file of readdirSync(SITE).filter((f) => !/\.(br|gz)$/.test(f)).sort()) {
  const sizes = ['', '.gz', '.br'].map((suffix) => readFileSync(join(SITE, file + suffix)).length);
  [raw, gzip, brotli] = [raw + sizes[0], gzip + sizes[1], brotli + sizes[2]];
  console.log(`${file.padEnd(30)} ${sizes.map((n) => String(n).padStart(9)).join(' ')}`);
}
console.log(`${'all'.padEnd(30)} ${[raw, gzip, brotli].map((n) => String(n).padStart(9)).join(' ')}`);

const server = await startServer(SITE, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBenchBrowser();

async function firstFrames(loads, link) {
  const times = [];
  for (let i = 0; i < loads; i++) {
    // A fresh context each time: no service worker, no HTTP cache, no cached compile.
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    if (link) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', link);
    }
    await page.goto(base, { waitUntil: 'commit' });
    await firstFrame(page);
    times.push(await page.evaluate(() => performance.getEntriesByName('sumcross-first-frame')[0].startTime));
    await context.close();
  }
  return stats(times);
}

try {
  console.log(`first frame after navigation, loopback: ${ms(await firstFrames(FAST_LOADS, null))}`);
  console.log(`first frame after navigation, 1.6 Mbit/s and 150 ms a request: ${ms(await firstFrames(SLOW_LOADS, SLOW_LINK))}`);
  const full = [];
  const slowed = [];
  for (let round = 0; round < ROUNDS; round++) {
    full.push(...await puzzleFrames(browser, base, 1, PUZZLE_SECONDS));
    slowed.push(...await puzzleFrames(browser, base, 4, PUZZLE_SECONDS));
  }
  const fullStats = stats(full);
  const slowStats = stats(slowed);
  console.log(`puzzle "+#+" playing itself, frame function on the main thread:`);
  console.log(`  full speed: ${ms(fullStats)}`);
  console.log(`  CPU 4x slower: ${ms(slowStats)} (target p90 <= 4 ms)`);
  console.log(`  slowed / full: median x${(slowStats.median / fullStats.median).toFixed(2)}, p90 x${(slowStats.p90 / fullStats.p90).toFixed(2)}`);
} finally {
  await browser.close();
  await server.stop();
}

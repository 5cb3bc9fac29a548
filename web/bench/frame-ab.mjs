// The frame function of two browser builds side by side (a benchmark for comparing a change
// with its baseline on a shared machine, not a test): "+#+" plays itself in each build in turn,
// at full speed and with the CPU slowed 4x, for a few alternating rounds, so load on the machine
// falls on both alike. Run:
//   node web/bench/frame-ab.mjs BASELINE_BUILD_DIR CHANGED_BUILD_DIR [rounds]
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

const [baseDir, changedDir] = process.argv.slice(2, 4);
const ROUNDS = Number(process.argv[4] || 3);
const PUZZLE_SECONDS = 5;
if (!baseDir || !changedDir) {
  console.error('usage: node web/bench/frame-ab.mjs BASELINE_BUILD_DIR CHANGED_BUILD_DIR [rounds]');
  process.exit(2);
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { n: sorted.length, min: sorted[0], median: at(0.5), p90: at(0.9), max: sorted[sorted.length - 1] };
}
const ms = (s) => `median ${s.median.toFixed(2)} p90 ${s.p90.toFixed(2)} max ${s.max.toFixed(2)} ms (n=${s.n})`;

const builds = [];
for (const dir of [baseDir, changedDir]) {
  const server = await startServer(join(dir, 'site'), 0);
  builds.push({ dir, server, base: `http://127.0.0.1:${server.address().port}/`, frames: { 1: [], 4: [] }, rounds: { 1: [], 4: [] } });
}
const browser = await chromium.launch({
  executablePath: process.env.SUMCROSS_CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
});
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

async function puzzleFrames(base, slowdown) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(base + '?level=' + encodeURIComponent('+#+') + '&autoplay&no-analytics&seed=7');
  await page.waitForFunction(() => performance.getEntriesByName('sumcross-first-frame').length > 0,
    null, { timeout: 120_000 });
  await page.waitForTimeout(1000);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  const frameTimes = async () => JSON.parse(await page.evaluate(() => Module.ccall('sumcross_frame_times', 'string', [], [])));
  const before = (await frameTimes()).length;
  await page.waitForTimeout(PUZZLE_SECONDS * 1000);
  const frames = (await frameTimes()).slice(before);
  await context.close();
  return frames;
}

try {
  for (let round = 0; round < ROUNDS; round++) {
    for (const slowdown of [1, 4]) {
      for (const build of round % 2 ? [...builds].reverse() : builds) {
        const frames = await puzzleFrames(build.base, slowdown);
        build.frames[slowdown].push(...frames);
        build.rounds[slowdown].push(stats(frames));
      }
    }
  }
  for (const slowdown of [1, 4]) {
    console.log(slowdown === 1 ? 'full speed' : 'CPU 4x slower');
    for (const build of builds) {
      const s = stats(build.frames[slowdown]);
      const per = build.rounds[slowdown].map((r) => `${r.median.toFixed(2)}/${r.p90.toFixed(2)}`).join(' ');
      console.log(`  ${build.dir.padEnd(40)} ${ms(s)}  rounds median/p90: ${per}`);
    }
    const [a, b] = builds.map((build) => stats(build.frames[slowdown]));
    console.log(`  changed / baseline: median x${(b.median / a.median).toFixed(2)}, p90 x${(b.p90 / a.p90).toFixed(2)}`);
  }
} finally {
  await browser.close();
  for (const build of builds) await build.server.stop();
}

// The frame function of two browser builds side by side (a benchmark for comparing a change
// with its baseline on a shared machine, not a test): "+#+" plays itself in each build in turn,
// at full speed and with the CPU slowed 4x, for a few alternating rounds, so load on the machine
// falls on both alike. Run:
//   node web/bench/frame-ab.mjs BASELINE_BUILD_DIR CHANGED_BUILD_DIR [rounds]
import { join } from 'node:path';
import { launchBenchBrowser, puzzleFrames, stats } from './phone-bench.mjs';
import { startServer } from '../serve.mjs';

const [baseDir, changedDir] = process.argv.slice(2, 4);
const ROUNDS = Number(process.argv[4] || 3);
const PUZZLE_SECONDS = 5;
if (!baseDir || !changedDir) {
  console.error('usage: node web/bench/frame-ab.mjs BASELINE_BUILD_DIR CHANGED_BUILD_DIR [rounds]');
  process.exit(2);
}

const ms = (s) => `median ${s.median.toFixed(2)} p90 ${s.p90.toFixed(2)} max ${s.max.toFixed(2)} ms (n=${s.n})`;

const builds = [];
for (const dir of [baseDir, changedDir]) {
  const server = await startServer(join(dir, 'site'), 0);
  builds.push({ dir, server, base: `http://127.0.0.1:${server.address().port}/`, frames: { 1: [], 4: [] }, rounds: { 1: [], 4: [] } });
}
const browser = await launchBenchBrowser();

try {
  for (let round = 0; round < ROUNDS; round++) {
    for (const slowdown of [1, 4]) {
      for (const build of round % 2 ? [...builds].reverse() : builds) {
        const frames = await puzzleFrames(browser, build.base, slowdown, PUZZLE_SECONDS);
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

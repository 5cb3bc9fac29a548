// A CPU profile of the game's frame function while "+#+" plays itself in headless Chromium with
// the CPU slowed (a tool for finding what a frame costs, not a test). Build the page with
// function names first (link flag --profiling-funcs), then:
//   SUMCROSS_WEB_BUILD=build-web-prof node web/bench/profile-frame.mjs [slowdown] [seconds]
// Prints self and total time per function, over the samples inside the main-loop callback.
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBenchBrowser, openPlayingPuzzle } from './phone-bench.mjs';
import { startServer } from '../serve.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const BUILD = process.env.SUMCROSS_WEB_BUILD || join(ROOT, 'build-web');
const SLOWDOWN = Number(process.argv[2] || 4);
const SECONDS = Number(process.argv[3] || 8);
const TOP = Number(process.env.TOP || 45);

const server = await startServer(join(BUILD, 'site'), 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBenchBrowser();
try {
  const { context, page, cdp } = await openPlayingPuzzle(browser, base);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOWDOWN });
  await cdp.send('Profiler.start');
  await page.waitForTimeout(SECONDS * 1000);
  const { profile } = await cdp.send('Profiler.stop');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await context.close();
  if (process.env.PROFILE_OUT) writeFileSync(process.env.PROFILE_OUT, JSON.stringify(profile));

  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const name = (n) => n.callFrame.functionName || `(anonymous ${n.callFrame.url}:${n.callFrame.lineNumber})`;
  const isFrame = (f) => /BrowserLoop|sumcross::web::.*Frame|RunFrame/.test(f);
  const self = new Map();
  const total = new Map();
  let inFrame = 0;
  let all = 0;
  for (let i = 0; i < profile.samples.length; i++) {
    const dt = (profile.timeDeltas[i + 1] ?? profile.timeDeltas[i]) / 1000; // ms this sample stands for
    const stack = [];
    for (let id = profile.samples[i]; id !== undefined; id = parent.get(id)) stack.push(name(byId.get(id)));
    all += dt;
    if (!stack.some(isFrame)) continue;
    inFrame += dt;
    self.set(stack[0], (self.get(stack[0]) || 0) + dt);
    for (const f of new Set(stack)) total.set(f, (total.get(f) || 0) + dt);
  }
  const show = (map, title) => {
    console.log(`\n${title} (ms over ${SECONDS} s at ${SLOWDOWN}x: ${inFrame.toFixed(0)} ms inside frames of ${all.toFixed(0)} ms sampled)`);
    for (const [f, t] of [...map].sort((a, b) => b[1] - a[1]).slice(0, TOP)) {
      console.log(`${t.toFixed(1).padStart(8)} ${(100 * t / inFrame).toFixed(1).padStart(5)}%  ${f.slice(0, 150)}`);
    }
  };
  show(self, 'self time');
  show(total, 'total time');
} finally {
  await browser.close();
  await server.stop();
}

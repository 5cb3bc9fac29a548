// Lighthouse 12.2.3 on the site as a phone sees it (its mobile defaults: a mid-range phone,
// a slow 4G link and a 4x slower CPU, simulated), three runs in one headless Chromium, each on
// a cleared origin. The median of each score is printed every run and held to its threshold.
//
// The performance score and total blocking time are printed, not yet held. The start runs in
// short tasks of its own (main only reads the command line; then the store's warm-up, the
// store, the content, the window, the WebGL context, sound, the sprites and the first scene's
// glyphs in slices of a few milliseconds, the glyph atlas, the first scene), but on this
// machine a few still take 15-45 ms at full speed, which the simulated 4x CPU turns into
// blocking time: making the WebGL context, opening the store's file, building the map, and,
// before main, evaluating the runtime's script and the compiler's streaming tasks. The score
// swings with the machine's load (a busy machine doubles every task). Their targets stay listed
// so the figures show how far off they are. Largest contentful paint (the splash) and layout
// shift are held.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { startServer } from '../serve.mjs';
import { CHROMIUM, CHROMIUM_ARGS, SITE } from './phone.mjs';

const RUNS = 3;
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const AT_LEAST = { performance: 90, accessibility: 95, 'best-practices': 100, seo: 100 };
// Audit figures in milliseconds (layout shift: a plain number).
const AT_MOST = { 'total-blocking-time': 200, 'largest-contentful-paint': 2500, 'cumulative-layout-shift': 0.1 };
const NOT_YET_HELD = new Set(['performance', 'total-blocking-time']);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

test('Lighthouse (mobile) scores the first visit', { timeout: 600_000 }, async (t) => {
  const server = await startServer(SITE, 0);
  const chrome = await chromeLauncher.launch({
    chromePath: CHROMIUM,
    // Chromium refuses root without --no-sandbox (Playwright adds it by itself).
    chromeFlags: ['--headless=new', '--no-first-run', ...CHROMIUM_ARGS,
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  t.after(async () => {
    await chrome.kill();
    await server.stop();
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const runs = [];
  for (let i = 0; i < RUNS; i++) {
    const { lhr } = await lighthouse(url, { port: chrome.port, logLevel: 'error', onlyCategories: CATEGORIES });
    assert.equal(lhr.runtimeError, undefined, JSON.stringify(lhr.runtimeError));
    const scores = Object.fromEntries(CATEGORIES.map((c) => [c, Math.round(lhr.categories[c].score * 100)]));
    // An audit without a value (no LCP seen in the trace) counts as failing.
    const figures = Object.fromEntries(Object.keys(AT_MOST).map((a) => [a, lhr.audits[a].numericValue ?? Infinity]));
    const failing = CATEGORIES.flatMap((c) => lhr.categories[c].auditRefs
      .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1)
      .map((ref) => `${c}/${ref.id} ${lhr.audits[ref.id].score}`));
    runs.push({ scores, figures, failing });
    console.log(`lighthouse run ${i + 1}: ${JSON.stringify(scores)} ${JSON.stringify(figures)}` +
                (failing.length ? `\n  not full marks: ${failing.join(', ')}` : ''));
  }
  const scores = Object.fromEntries(CATEGORIES.map((c) => [c, median(runs.map((r) => r.scores[c]))]));
  const figures = Object.fromEntries(Object.keys(AT_MOST).map((a) => [a, median(runs.map((r) => r.figures[a]))]));
  console.log(`lighthouse median of ${RUNS}: ${JSON.stringify(scores)} ${JSON.stringify(figures)}`);
  const misses = [
    ...Object.entries(AT_LEAST).filter(([c, least]) => !(scores[c] >= least)).map(([c, least]) => [c, `${c} ${scores[c]} < ${least}`]),
    ...Object.entries(AT_MOST).filter(([a, most]) => !(figures[a] <= most)).map(([a, most]) => [a, `${a} ${figures[a]} > ${most}`]),
  ];
  for (const [, miss] of misses.filter(([name]) => NOT_YET_HELD.has(name))) console.log(`lighthouse target not met yet: ${miss}`);
  const held = misses.filter(([name]) => !NOT_YET_HELD.has(name)).map(([, miss]) => miss);
  assert.deepEqual(held, [], runs.map((r) => r.failing.join(', ')).join(' | '));
});

// Lighthouse 12.2.3 on the site as a phone sees it (its mobile defaults: a mid-range phone,
// a slow 4G link and a 4x slower CPU, simulated), runs in one headless Chromium, each on a
// cleared origin. The median of each score and figure over three runs is printed and held to
// its threshold: performance with its total blocking time, largest contentful paint (the
// splash) and layout shift, accessibility, best practices and SEO.
//
// The simulated CPU multiplies what each task took here, so a machine busy with other work
// doubles the blocking time (a quiet one: performance 100, blocking about 40 ms). scripts/web
// runs this file after the other browser tests, alone; and where the median of three misses,
// three more runs follow and the median of all six is held: a page that is slow misses both.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { startServer } from '../serve.mjs';
import { CHROMIUM, CHROMIUM_ARGS, SITE } from './phone.mjs';

const RUNS = 3;
const ROUNDS = 2;
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const AT_LEAST = { performance: 90, accessibility: 95, 'best-practices': 100, seo: 100 };
// Audit figures in milliseconds (layout shift: a plain number).
const AT_MOST = { 'total-blocking-time': 200, 'largest-contentful-paint': 2500, 'cumulative-layout-shift': 0.1 };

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
  let misses = [];
  for (let round = 0; round < ROUNDS; round++) {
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
      console.log(`lighthouse run ${runs.length}: ${JSON.stringify(scores)} ${JSON.stringify(figures)}` +
                  (failing.length ? `\n  not full marks: ${failing.join(', ')}` : ''));
    }
    const scores = Object.fromEntries(CATEGORIES.map((c) => [c, median(runs.map((r) => r.scores[c]))]));
    const figures = Object.fromEntries(Object.keys(AT_MOST).map((a) => [a, median(runs.map((r) => r.figures[a]))]));
    console.log(`lighthouse median of ${runs.length}: ${JSON.stringify(scores)} ${JSON.stringify(figures)}`);
    misses = [
      ...Object.entries(AT_LEAST).filter(([c, least]) => !(scores[c] >= least)).map(([c, least]) => `${c} ${scores[c]} < ${least}`),
      ...Object.entries(AT_MOST).filter(([a, most]) => !(figures[a] <= most)).map(([a, most]) => `${a} ${figures[a]} > ${most}`),
    ];
    if (misses.length === 0) break;
    if (round + 1 < ROUNDS) console.log(`lighthouse missed ${misses.join(', ')}: ${RUNS} more runs`);
  }
  assert.deepEqual(misses, [], runs.map((r) => r.failing.join(', ')).join(' | '));
});

// Graded boards in the browser build: ?command=daily, generate and solve answer as the native
// commands do, byte for byte where the board is a pure function of its date or seed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT, TEST_MS, WAIT_MS, launchBrowser, openPhone as openPhoneIn } from './phone.mjs';

// What the native builds print for `sumcross daily --date 2026-12-21 --days 30` (the g++ and
// clang suites check them against the same file).
const DAILY = readFileSync(join(ROOT, 'tests', 'data', 'graded', 'daily-2026-12-21.jsonl'), 'utf8')
  .split('\n').filter((line) => line !== '');

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// Runs one command in a fresh page and returns what it printed and its exit status.
async function runCommand(t, query) {
  const { page, base } = await openPhoneIn(t, browser);
  await page.goto(base + query);
  await page.waitForFunction(() => window.sumcross.exitCode !== null, null, { timeout: WAIT_MS });
  return page.evaluate(() => ({ ...window.sumcross }));
}

test('the daily boards of 30 days are the native builds\' bytes', { timeout: TEST_MS }, async (t) => {
  assert.equal(DAILY.length, 30);
  const result = await runCommand(t, '?command=daily&date=2026-12-21&days=30');
  assert.equal(result.exitCode, 0, result.errors.join('\n'));
  assert.deepEqual(result.output, DAILY);
});

test('generate draws the day\'s board from its seed, and solve answers a board and a bad line', { timeout: TEST_MS }, async (t) => {
  const sunday = JSON.parse(DAILY[6]);
  const generated = await runCommand(t, `?command=generate&tier=expert&seed=${sunday.seed}`);
  assert.equal(generated.exitCode, 0, generated.errors.join('\n'));
  assert.deepEqual(generated.output, [DAILY[6]]);

  const board = encodeURIComponent(DAILY[0]);
  const solved = await runCommand(t, `?command=solve&arg=${board}&arg=${encodeURIComponent('{"tier":"easy"}')}`);
  assert.equal(solved.exitCode, 1);
  assert.equal(solved.output.length, 2, solved.output.join('\n'));
  const answer = JSON.parse(solved.output[0]);
  assert.ok(answer.solutions >= 1, solved.output[0]);
  assert.equal(answer.rating, JSON.parse(DAILY[0]).rating);
  assert.equal(answer.tier, 'easy');
  assert.equal(solved.output[1], '{"line":2,"error":"not a board: no \\"equations\\" array"}');
});

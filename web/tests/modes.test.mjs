// The daily board in the browser build, on a phone held upright at pixel ratio 3: the map's
// star opens the board of ?today=, touch drags solve it, and after a reload ?command=stats lists
// the solve with the streak, read from the progress kept on IndexedDB.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  TEST_MS, WAIT_MS, launchBrowser, openPhone, screen, touchDrag, waitForScreen,
} from './phone.mjs';

const TODAY = '2026-12-25';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// A command's printed lines (?command=NAME&...).
async function runCommand(page, base, query) {
  await page.goto(base + '?' + query);
  await page.waitForFunction(() => window.sumcross.exitCode !== null, null, { timeout: WAIT_MS });
  const result = await page.evaluate(() => window.sumcross);
  assert.equal(result.exitCode, 0, result.errors.join('\n'));
  return result.output;
}

// The character each cell wants, in the order the board makes its cells (equation by equation,
// a crossing cell at its first equation), from the board the daily command prints.
function cellCharacters(board) {
  const seen = new Map();
  for (const equation of board.equations) {
    const [x, y] = equation.position;
    [...equation.text].forEach((c, i) => {
      const key = equation.orientation === 1 ? `${x},${y + i}` : `${x + i},${y}`;
      if (!seen.has(key)) seen.set(key, c);
    });
  }
  return [...seen.values()];
}

test('the daily board is played by touch and ?command=stats lists it after a reload', { timeout: TEST_MS }, async (t) => {
  const { page, base, log } = await openPhone(t, browser, { context: { deviceScaleFactor: 3 } });
  const printed = await runCommand(page, base, `command=daily&date=${TODAY}`);
  const wanted = cellCharacters(JSON.parse(printed[0]));

  await page.goto(base + `?today=${TODAY}&seed=3&ads=never`);
  const map = await waitForScreen(page, (s) => s.scene === 'LevelsMap' && s.widgets.DailyButton, 'the map', 'DailyButton');
  await page.touchscreen.tap(map.widgets.DailyButton.x, map.widgets.DailyButton.y);
  let board = await waitForScreen(page, (s) => s.scene === 'EmptySimple' && s.state === 'Playing', 'the daily board');
  assert.equal(board.cells.length, wanted.length, 'the board on screen is the printed one');
  assert.deepEqual(board.tiles.map((x) => x.symbol).sort(), [...wanted].sort());

  for (let i = 0; i < wanted.length; i++) {
    board = await screen(page);
    if (board.state === 'Win') break;
    const tile = board.tiles.find((x) => x.symbol === wanted[i] && !x.linked && x.reachable);
    assert.ok(tile, `a free "${wanted[i]}" for cell ${i}: ${JSON.stringify(board.tiles)}`);
    await touchDrag(page, tile, board.cells[i]);
    await waitForScreen(page, (s) => s.state === 'Win' || s.cells[i].filled, `cell ${i} to take its tile`);
  }
  await waitForScreen(page, (s) => s.state === 'Win', 'the win');
  // The daily board's own event, sent a moment after the win.
  const deadline = Date.now() + WAIT_MS;
  while (!log.some((line) => line.includes('"event":"DailyCompleted"'))) {
    assert.ok(Date.now() < deadline, 'no DailyCompleted event:\n' + log.join('\n'));
    await page.waitForTimeout(100);
  }
  // Every save the win asked for has reached IndexedDB before the page goes.
  const wantedSyncs = await page.evaluate(() => window.sumcross.syncRequests);
  await page.waitForFunction((n) => window.sumcross.syncedRequests >= n, wantedSyncs, { timeout: WAIT_MS });

  const lines = (await runCommand(page, base, `command=stats&today=${TODAY}`)).map((line) => JSON.parse(line));
  assert.equal(lines.length, 2, JSON.stringify(lines));
  assert.equal(lines[0].mode, 'daily');
  assert.equal(lines[0].date, TODAY);
  assert.equal(lines[0].hints, 0);
  assert.ok(lines[0].seconds > 0, JSON.stringify(lines[0]));
  assert.deepEqual(lines[1], { streak: 1, bestStreak: 1 });
});

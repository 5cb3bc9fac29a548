// The daily board in the browser build, on a phone held upright: the map's star opens the
// board of ?today=, touch drags solve it, and after a reload ?command=stats lists the solve
// with the streak, read from the progress kept on IndexedDB. Run by scripts/web --test.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const BUILD = process.env.SUMCROSS_WEB_BUILD || join(ROOT, 'build-web');
const CHROMIUM = process.env.SUMCROSS_CHROMIUM || '/usr/bin/chromium';
const WAIT_MS = 60_000;
const TEST_MS = 300_000;
const TODAY = '2026-12-25';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let browser;
before(async () => {
  assert.ok(existsSync(join(BUILD, 'sw.js')), `no browser build in ${BUILD}: run scripts/web --build`);
  browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
});
after(async () => {
  await browser?.close();
});

async function openPhone(t) {
  const server = await startServer(BUILD, 0);
  const context = await browser.newContext(PHONE);
  t.after(async () => {
    await context.close();
    await server.stop();
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push('page error: ' + error.message));
  return { page, base: `http://127.0.0.1:${server.address().port}/`, log };
}

async function screen(page, widgets) {
  const text = await page.evaluate((names) =>
    typeof Module !== 'undefined' && Module.calledRun
      ? Module.ccall('sumcross_describe_screen', 'string', ['string'], [names]) : 'null', widgets);
  return JSON.parse(text);
}

async function waitForScreen(page, log, accept, what, widgets = '') {
  const deadline = Date.now() + WAIT_MS;
  let last = null;
  while (Date.now() < deadline) {
    last = await screen(page, widgets).catch(() => null);
    if (last && accept(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}; last screen: ${JSON.stringify(last)}\n${log.slice(-30).join('\n')}`);
}

// A command's printed lines (?command=NAME&...).
async function runCommand(page, base, query) {
  await page.goto(base + '?' + query);
  await page.waitForFunction(() => window.sumcross.exitCode !== null, null, { timeout: WAIT_MS });
  const result = await page.evaluate(() => window.sumcross);
  assert.equal(result.exitCode, 0, result.errors.join('\n'));
  return result.output;
}

async function touchDrag(page, from, to, steps = 16) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, point) => cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1 }],
  });
  await touch('touchStart', from);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await touch('touchMove', { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t });
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(150);
  await touch('touchEnd', to);
  await cdp.detach();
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
  const { page, base, log } = await openPhone(t);
  const printed = await runCommand(page, base, `command=daily&date=${TODAY}`);
  const wanted = cellCharacters(JSON.parse(printed[0]));

  await page.goto(base + `?today=${TODAY}&seed=3&ads=never`);
  const map = await waitForScreen(page, log, (s) => s.scene === 'LevelsMap' && s.widgets.DailyButton, 'the map', 'DailyButton');
  await page.touchscreen.tap(map.widgets.DailyButton.x, map.widgets.DailyButton.y);
  let board = await waitForScreen(page, log, (s) => s.scene === 'EmptySimple' && s.state === 'Playing', 'the daily board');
  assert.equal(board.cells.length, wanted.length, 'the board on screen is the printed one');
  assert.deepEqual(board.tiles.map((x) => x.symbol).sort(), [...wanted].sort());

  for (let i = 0; i < wanted.length; i++) {
    board = await screen(page, '');
    if (board.state === 'Win') break;
    const tile = board.tiles.find((x) => x.symbol === wanted[i] && !x.linked && x.reachable);
    assert.ok(tile, `a free "${wanted[i]}" for cell ${i}: ${JSON.stringify(board.tiles)}`);
    await touchDrag(page, tile, board.cells[i]);
    await waitForScreen(page, log, (s) => s.state === 'Win' || s.cells[i].filled, `cell ${i} to take its tile`);
  }
  await waitForScreen(page, log, (s) => s.state === 'Win', 'the win');
  assert.ok(log.some((line) => line.includes('"event":"DailyCompleted"')), log.join('\n'));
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

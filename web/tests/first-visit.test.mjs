// A phone's first visit, on a fresh profile: what it downloads (counted by the server, the
// service worker's fetches included), what it shows at once on a slow link, what axe-core finds,
// how the game leaves the page, and a new build's worker taking over without losing progress.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import AxeBuilder from '@axe-core/playwright';
import { startServer } from '../serve.mjs';
import {
  PHONE, SITE, TEST_MS, WAIT_MS, launchBrowser, openPhone as openPhoneIn, waitForFirstFrame, waitForScreen,
} from './phone.mjs';

const FIRST_VISIT_BYTES = 1.5e6;
// 1.6 Mbit/s and 150 ms a request: a slow phone link.
const SLOW_LINK = { offline: false, latency: 150, downloadThroughput: 200_000, uploadThroughput: 200_000 };
const SHOWN_WITHIN_MS = 1500;

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});
const openPhone = (t, options) => openPhoneIn(t, browser, options);

async function workerInControl(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: WAIT_MS });
}

test('a first visit downloads each file once, compressed, and a reload asks only the worker', { timeout: TEST_MS }, async (t) => {
  const { page, base, server, log } = await openPhone(t);
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(base);
  await waitForFirstFrame(page);
  await workerInControl(page);
  await waitForScreen(page, (s) => s.scene === 'LevelsMap', 'the map');
  // The worker's cache is filled before it takes control: everything has been fetched now.
  const first = server.transfers.splice(0);
  const total = first.reduce((sum, t) => sum + t.bytes, 0);
  const table = first.map((t) => `${t.status} ${t.encoding} ${t.bytes} ${t.path}`).join('\n');
  console.log(`first visit: ${total} bytes in ${first.length} answers\n${table}`);
  assert.ok(total <= FIRST_VISIT_BYTES, `the first visit took ${total} bytes:\n${table}`);
  const downloads = first.filter((t) => t.status === 200).map((t) => t.path);
  assert.deepEqual(downloads.filter((path, i) => downloads.indexOf(path) !== i), [], `downloaded twice:\n${table}`);
  for (const kind of ['.wasm', '.js', '.data']) {
    const answer = first.find((t) => t.path.endsWith(kind) && t.status === 200);
    assert.equal(answer?.encoding, 'br', `${kind} not sent as Brotli:\n${table}`);
  }
  assert.deepEqual(errors, [], 'a normal load logs no error');
  assert.ok(log.some((line) => line.startsWith('[info]')), 'the game\'s info lines reach the console');

  await page.reload();
  await waitForFirstFrame(page);
  await waitForScreen(page, (s) => s.scene === 'LevelsMap', 'the map after a reload');
  const again = server.transfers.splice(0);
  assert.deepEqual(again.filter((t) => t.path !== '/sw.js'), [], 'a reload fetched more than the worker: ' + JSON.stringify(again));
});

test('on a slow link the name, a line about the game and a progress bar show within 1.5 s', { timeout: TEST_MS }, async (t) => {
  const { page, base } = await openPhone(t);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', SLOW_LINK);
  await page.goto(base, { waitUntil: 'commit' });
  await page.waitForFunction((ms) => performance.now() >= ms, SHOWN_WITHIN_MS, { polling: 20, timeout: WAIT_MS });
  const shown = await page.evaluate(() => {
    const visible = (selector) => {
      const element = document.querySelector(selector);
      if (!element) return false;
      const box = element.getBoundingClientRect();
      const style = getComputedStyle(element);
      return box.width > 0 && box.height > 0 && style.visibility === 'visible' && style.display !== 'none';
    };
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    return {
      title: visible('#splash h1') && document.querySelector('#splash h1').textContent,
      line: visible('#splash p'),
      bar: visible('#progress'),
      firstPaint: paint ? paint.startTime : null,
      gameShown: document.documentElement.classList.contains('loaded'),
    };
  });
  assert.equal(shown.gameShown, false, 'the game cannot have loaded this fast on this link');
  assert.equal(shown.title, 'Sumcross');
  assert.ok(shown.line && shown.bar, JSON.stringify(shown));
  assert.ok(shown.firstPaint !== null && shown.firstPaint <= SHOWN_WITHIN_MS, JSON.stringify(shown));
  // The bar moves with the bytes, and the first frame replaces the splash.
  await page.waitForFunction(() => Number(document.getElementById('progress').getAttribute('aria-valuenow')) > 0,
    null, { timeout: WAIT_MS });
  await waitForFirstFrame(page);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('splash')).display), 'none');
});

test('axe-core finds nothing critical or serious on the splash or the map', { timeout: TEST_MS }, async (t) => {
  const { page, base } = await openPhone(t);
  const serious = async (when) => {
    const { violations } = await new AxeBuilder({ page }).analyze();
    const bad = violations.filter((v) => v.impact === 'critical' || v.impact === 'serious');
    assert.deepEqual(bad.map((v) => `${v.id}: ${v.help}`), [], `on ${when}`);
  };
  await page.goto(base, { waitUntil: 'domcontentloaded' });
  await serious('the splash');
  await waitForFirstFrame(page);
  await waitForScreen(page, (s) => s.scene === 'LevelsMap', 'the map');
  await serious('the map');
  // Zoom stays the player's; the canvas has a name and a description.
  const page_ = await page.evaluate(() => ({
    viewport: document.querySelector('meta[name=viewport]').content,
    name: document.getElementById('canvas').getAttribute('aria-label'),
    description: document.getElementById(document.getElementById('canvas').getAttribute('aria-describedby'))?.textContent,
  }));
  assert.doesNotMatch(page_.viewport, /user-scalable\s*=\s*no|maximum-scale\s*=\s*1(\.0*)?\b/);
  assert.ok(page_.name && page_.description?.includes('keyboard'), JSON.stringify(page_));
});

test('keyboard play is read out: the cell under the cursor with its equation, then a placement', { timeout: TEST_MS }, async (t) => {
  const { page, base } = await openPhone(t);
  await page.goto(base + '?level=%2B1&ads=never&seed=3');
  const board = await waitForScreen(page, (s) => s.state === 'Playing', 'a puzzle');
  const spoken = () => page.textContent('#announcer');
  await page.waitForFunction(() => /^Level /.test(document.getElementById('announcer').textContent), null, { timeout: WAIT_MS });
  await page.focus('#canvas');
  await page.keyboard.press('ArrowRight'); // shows the cursor on the first empty cell
  await page.waitForFunction(() => document.getElementById('announcer').textContent.startsWith('row 1: blank blank'),
    null, { timeout: WAIT_MS }).catch(async () => assert.fail('after an arrow key: ' + await spoken()));
  const symbol = board.tiles[0].symbol;
  const words = { '+': 'plus', '-': 'minus', '*': 'times', '/': 'divided by', '=': 'equals' }[symbol] ?? symbol;
  await page.keyboard.type(symbol);
  // The placed symbol, then its equation with the symbol in the cursor's (first) cell.
  await page.waitForFunction((w) => document.getElementById('announcer').textContent.startsWith(`${w} placed. row 1: ${w} blank`),
    words, { timeout: WAIT_MS }).catch(async () => assert.fail(`after typing "${symbol}": ` + await spoken()));
  const region = await page.evaluate(() => {
    const element = document.getElementById('announcer');
    return { live: element.getAttribute('aria-live'), said: window.sumcross.announcements };
  });
  assert.equal(region.live, 'polite');
  assert.ok(region.said.length >= 3, JSON.stringify(region.said));
});

test('back and Quit on the map go back to the page before the game', { timeout: TEST_MS }, async (t) => {
  const { page, base } = await openPhone(t);
  const before = base + 'manifest.webmanifest';
  await page.goto(before);
  await page.goto(base);
  const WIDGETS = 'PlayButton,QuitButton,StayButton';
  const map = await waitForScreen(page, (s) => s.scene === 'LevelsMap' && s.widgets.PlayButton, 'the map', WIDGETS);
  await page.touchscreen.tap(map.widgets.PlayButton.x, 40); // a first touch, on the title
  await page.goBack({ waitUntil: 'commit' });
  const asking = await waitForScreen(page, (s) => s.widgets.QuitButton, 'the quit question', WIDGETS);
  await page.touchscreen.tap(asking.widgets.QuitButton.x, asking.widgets.QuitButton.y);
  await page.waitForURL(before, { timeout: WAIT_MS });
});

test('Quit where the browser refuses to leave keeps the map', { timeout: TEST_MS }, async (t) => {
  const { page, base } = await openPhone(t);
  // A tab the browser opened itself, with nothing to go back to and no window to close.
  await page.addInitScript(() => {
    history.go = () => {};
    window.close = () => {};
  });
  await page.goto(base);
  const WIDGETS = 'PlayButton,QuitButton,StayButton';
  const map = await waitForScreen(page, (s) => s.scene === 'LevelsMap' && s.widgets.PlayButton, 'the map', WIDGETS);
  await page.touchscreen.tap(map.widgets.PlayButton.x, 40);
  await page.keyboard.press('Escape');
  const asking = await waitForScreen(page, (s) => s.widgets.QuitButton, 'the quit question', WIDGETS);
  await page.touchscreen.tap(asking.widgets.QuitButton.x, asking.widgets.QuitButton.y);
  // The map stays, asking no more.
  await waitForScreen(page, (s) => s.scene === 'LevelsMap' && !s.widgets.QuitButton, 'the map, its question closed', WIDGETS);
  assert.equal(await page.evaluate(() => window.sumcross.exitCode), null);
  assert.equal(page.url(), base);
});

test('progress made on one build is there after the next build\'s worker takes over', { timeout: TEST_MS }, async (t) => {
  // The next build: the same files under a new version, as a rebuild with any change makes.
  const next = mkdtempSync(join(tmpdir(), 'sumcross-next-'));
  t.after(() => rmSync(next, { recursive: true, force: true }));
  cpSync(SITE, next, { recursive: true });
  const worker = readFileSync(join(next, 'sw.js'), 'utf8').replace(/const VERSION = '(\w+)'/, "const VERSION = 'next-$1'");
  writeFileSync(join(next, 'sw.js'), worker);
  rmSync(join(next, 'sw.js.br'));
  rmSync(join(next, 'sw.js.gz'));

  let server = await startServer(SITE, 0);
  const port = server.address().port;
  const base = `http://127.0.0.1:${port}/`;
  const context = await browser.newContext(PHONE);
  t.after(async () => {
    await context.close();
    await server.stop();
  });
  const page = await context.newPage();
  page.sumcrossLog = [];
  page.on('console', (message) => page.sumcrossLog.push(message.text()));
  await page.goto(base + '?level=%2B1&autoplay&seed=3&ads=never');
  await workerInControl(page);
  const deadline = Date.now() + WAIT_MS;
  while (!page.sumcrossLog.some((line) => line.includes('"event":"LevelCompleted"'))) {
    assert.ok(Date.now() < deadline, 'no LevelCompleted event:\n' + page.sumcrossLog.join('\n'));
    await page.waitForTimeout(100);
  }
  const wanted = await page.evaluate(() => window.sumcross.syncRequests);
  await page.waitForFunction((n) => window.sumcross.syncedRequests >= n, wanted, { timeout: WAIT_MS });
  const oldCaches = await page.evaluate(() => caches.keys());

  await server.stop();
  server = await startServer(next, port);
  await page.goto(base);
  await waitForFirstFrame(page);
  await page.waitForFunction(() => window.sumcross.updateReady, null, { timeout: WAIT_MS });
  assert.match(await page.textContent('#note'), /new version/);
  // The controller changes as the new worker activates; it drops the old cache right after.
  await page.waitForFunction((old) => caches.keys().then((names) => names.length === 1 && !old.includes(names[0])),
    oldCaches, { timeout: WAIT_MS }).catch(async () => {
    assert.fail('the old cache stays beside the new one: ' + JSON.stringify(await page.evaluate(() => caches.keys())));
  });

  await page.goto(base + '?command=prefs');
  await page.waitForFunction(() => window.sumcross.exitCode !== null, null, { timeout: WAIT_MS });
  const result = await page.evaluate(() => window.sumcross);
  const prefs = Object.fromEntries(result.output.map((line) => JSON.parse(line)).map((e) => [e.key, e.value]));
  assert.ok(prefs['level.+1.wins'] >= 1, 'the win made on the first build: ' + JSON.stringify(prefs));
});

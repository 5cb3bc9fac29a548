// What the browser tests share: the build's site served on its own port, Debian's Chromium
// headless as a phone held upright, and questions to the game through the page's probe
// (sumcross_describe_screen). Every wait is bounded.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const BUILD = process.env.SUMCROSS_WEB_BUILD || join(ROOT, 'build-web');
export const SITE = join(BUILD, 'site');
export const CHROMIUM = process.env.SUMCROSS_CHROMIUM || '/usr/bin/chromium';
export const WAIT_MS = 60_000; // for anything the game does in a few seconds on a quiet machine
export const TEST_MS = 240_000;

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// WebGL on the CPU: the machine has no GPU.
export const CHROMIUM_ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];

export async function launchBrowser() {
  assert.ok(existsSync(join(SITE, 'sw.js')), `no browser build in ${SITE}: run scripts/web --build`);
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
}

// A fresh phone (its own storage and service workers) on its own server, closed by the test.
export async function openPhone(t, browser, { site = SITE, port = 0, context: options = {} } = {}) {
  const server = await startServer(site, port);
  const context = await browser.newContext({ ...PHONE, ...options });
  t.after(async () => {
    await context.close();
    await server.stop();
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push('page error: ' + error.message));
  page.sumcrossLog = log;
  const base = `http://127.0.0.1:${server.address().port}/`;
  return { page, context, server, base, log };
}

// Evaluates in the page without counting as a user gesture (Playwright's own evaluate does
// count, and a gesture would let sound start before any touch).
export async function quietly(page, expression) {
  page.sumcrossCdp ??= await page.context().newCDPSession(page);
  const { result, exceptionDetails } = await page.sumcrossCdp.send('Runtime.evaluate', { expression, returnByValue: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  return result.value;
}

export async function screen(page, widgets = '') {
  const text = await quietly(page,
    `typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('sumcross_describe_screen', 'string', ['string'], [${JSON.stringify(widgets)}]) : 'null'`);
  return JSON.parse(text);
}

// Polls the game's screen until `accept` holds; fails with the last screen seen.
export async function waitForScreen(page, accept, what, widgets = '') {
  const deadline = Date.now() + WAIT_MS;
  let last = null;
  while (Date.now() < deadline) {
    // A navigation may replace the page's context between two polls: just ask again.
    last = await screen(page, widgets).catch(() => null);
    if (last && accept(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}; last screen: ${JSON.stringify(last)}\n` +
              `page console:\n${page.sumcrossLog.slice(-30).join('\n')}`);
}

export async function waitForFirstFrame(page) {
  await page.waitForFunction(
    () => performance.getEntriesByName('sumcross-first-frame').length > 0, null, { timeout: WAIT_MS });
}


// Drags with the touch screen from one page point to another, as a finger does it, held still
// over the end a moment so a tile's link meets its cell before the drop.
export async function touchDrag(page, from, to, steps = 20) {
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

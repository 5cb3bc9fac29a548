// What the browser benchmarks share: Debian's Chromium as a phone held upright, "+#+" playing
// itself in a fresh context, the game's own frame-function times, and their spread.
import { chromium } from 'playwright-core';

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export function launchBenchBrowser() {
  return chromium.launch({
    executablePath: process.env.SUMCROSS_CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
}

export const firstFrame = (page) => page.waitForFunction(
  () => performance.getEntriesByName('sumcross-first-frame').length > 0, null, { timeout: 120_000 });

// "+#+" playing itself on the site at `base`, a second past its first frame (loading and the
// first layout), in a context of its own without a service worker.
export async function openPlayingPuzzle(browser, base) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(base + '?level=' + encodeURIComponent('+#+') + '&autoplay&no-analytics&seed=7');
  await firstFrame(page);
  await page.waitForTimeout(1000);
  return { context, page, cdp };
}

// The frame function's times the game kept (its last 600 frames), in milliseconds.
export async function frameTimes(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('sumcross_frame_times', 'string', [], [])));
}

// The frame function's times over `seconds` of "+#+" playing itself with the CPU slowed
// `slowdown` times.
export async function puzzleFrames(browser, base, slowdown, seconds) {
  const { context, page, cdp } = await openPlayingPuzzle(browser, base);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  const before = (await frameTimes(page)).length;
  await page.waitForTimeout(seconds * 1000);
  const frames = (await frameTimes(page)).slice(before);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await context.close();
  return frames;
}

export function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { n: sorted.length, min: sorted[0], median: at(0.5), p90: at(0.9), max: sorted[sorted.length - 1] };
}

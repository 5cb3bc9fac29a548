// The browser build in Debian's Chromium, headless, as a phone held upright: the page is served
// from build-web/ on 127.0.0.1 and driven with touches. Run by scripts/test (node --test).
// Every wait is bounded; the game is asked about its screen through the page's probe
// (sumcross_describe_screen), so touches land where a player's would.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import {
  TEST_MS, WAIT_MS, launchBrowser, openPhone as openPhoneIn, quietly, touchDrag, waitForFirstFrame,
  waitForScreen,
} from './phone.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});
const openPhone = (t) => openPhoneIn(t, browser);

// Decodes the 8-bit RGB/RGBA, non-interlaced PNG that Chromium's screenshots are.
function decodePng(png) {
  const width = png.readUInt32BE(16);
  const height = png.readUInt32BE(20);
  const channels = { 2: 3, 6: 4 }[png[25]];
  assert.ok(png[24] === 8 && channels && png[28] === 0, 'unexpected PNG format');
  const parts = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('ascii', at + 4, at + 8) === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c)
        ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      pixels[y * stride + x] = (value + predicted) & 255;
    }
  }
  return { width, height, channels, pixels };
}

// How the page may draw: through WebGL, and, where the browser gives no WebGL (blocked GPUs,
// some old phones), through our rasteriser onto a 2D canvas. Either fills every device pixel.
const DRAWING = [
  { how: 'WebGL', renderer: 'Renderer: WebGL' },
  {
    how: 'no WebGL', renderer: 'Renderer: our rasteriser into the window surface (no WebGL)',
    setUp: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return /webgl/.test(type) ? null : getContext.call(this, type, ...rest);
      };
    },
  },
];

for (const { how, renderer, setUp } of DRAWING) {
  test(`the level map draws on a phone screen, at the device pixel ratio (${how})`, { timeout: TEST_MS }, async (t) => {
    const { page, base, log } = await openPhone(t);
    if (setUp) await page.addInitScript(setUp);
    await page.goto(base);
    await waitForFirstFrame(page);
    const map = await waitForScreen(page, (s) => s.scene === 'LevelsMap' && s.widgets.PlayButton, 'the map', 'PlayButton');
    assert.deepEqual([map.width, map.height], [390, 844]);
    assert.ok(log.some((line) => line.includes(renderer)), log.join('\n'));
    await page.waitForTimeout(500);

    const shot = decodePng(await page.screenshot());
    assert.deepEqual([shot.width, shot.height], [780, 1688]);
    const counts = new Map();
    for (let i = 0; i < shot.pixels.length; i += shot.channels * 7) {
      const key = (shot.pixels[i] << 16) | (shot.pixels[i + 1] << 8) | shot.pixels[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const samples = [...counts.values()].reduce((a, b) => a + b, 0);
    const commonest = Math.max(...counts.values());
    assert.ok(counts.size > 200, `only ${counts.size} colours: the canvas is blank or flat`);
    assert.ok(commonest / samples < 0.6, 'one colour covers most of the screen');
    // Colours come through as the game made them, where its layout put them: the Play button,
    // beside its caption, is the tiles' orange (the splash's --tile), not its channels swapped,
    // its alpha lost or the frame drawn at another scale.
    const button = map.widgets.PlayButton;
    const tile = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--tile').trim());
    const expected = [1, 3, 5].map((i) => parseInt(tile.slice(i, i + 2), 16));
    const checkPlayButton = (picture, when) => {
      const at = (Math.round(button.y * 2) * picture.width + Math.round((button.x - 90) * 2)) * picture.channels;
      const seen = [...picture.pixels.subarray(at, at + 3)];
      assert.ok(seen.every((v, i) => Math.abs(v - expected[i]) <= 24), `Play button ${seen} instead of ${expected} ${when}`);
    };
    checkPlayButton(shot, '');
    if (how === 'WebGL') {
      // A phone short of memory may take the context away; when it comes back, so does the
      // picture, textures included.
      await page.evaluate(() => {
        window.sumcrossLoseContext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
        window.sumcrossLoseContext.loseContext();
      });
      await page.waitForTimeout(300);
      await page.evaluate(() => window.sumcrossLoseContext.restoreContext());
      const deadline = Date.now() + WAIT_MS;
      while (!log.some((line) => line.includes('The WebGL context is back'))) {
        assert.ok(Date.now() < deadline, 'the context never came back:\n' + log.join('\n'));
        await page.waitForTimeout(100);
      }
      await page.waitForTimeout(500);
      checkPlayButton(decodePng(await page.screenshot()), 'after the context was lost and restored');
    }
    // The canvas backs every device pixel of the viewport.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height];
    });
    assert.deepEqual(canvas, [780, 1688]);
    // And a touch lands where it is drawn.
    await page.touchscreen.tap(button.x, button.y);
    await waitForScreen(page, (s) => s.scene === 'EmptySimple', 'the puzzle after a tap on Play');
  });
}

test('sound starts on the first touch, the back gesture asks to quit, a tap on Play opens a puzzle', { timeout: TEST_MS }, async (t) => {
  const { page, base } = await openPhone(t);
  await page.goto(base);
  const WIDGETS = 'PlayButton,QuitButton,StayButton';
  const map = await waitForScreen(page, (s) => s.scene === 'LevelsMap' && s.widgets.PlayButton, 'the map', WIDGETS);
  assert.equal(map.widgets.QuitButton, undefined);

  // Sound is held until the first touch (as on a phone; the context is not even made before
  // it, to keep the start short), and runs from its end on.
  const audioState = () => quietly(page, "Module.sumcrossAudio?.context?.state ?? 'none'");
  assert.ok(['none', 'suspended'].includes(await audioState()), await audioState());
  assert.equal(await quietly(page, 'typeof Module.sumcrossAudio?.open'), 'function');
  await page.touchscreen.tap(map.widgets.PlayButton.x, 40); // a first touch, on the title
  const deadline = Date.now() + WAIT_MS;
  while ((await audioState()) !== 'running') {
    assert.ok(Date.now() < deadline, 'sound never started: ' + (await audioState()));
    await page.waitForTimeout(100);
  }

  // The browser's back step reaches the game as its back key, and the page stays.
  const address = page.url();
  await page.goBack({ timeout: WAIT_MS });
  const asking = await waitForScreen(page, (s) => s.widgets.StayButton, 'the quit question', WIDGETS);
  assert.equal(page.url(), address);
  await page.touchscreen.tap(asking.widgets.StayButton.x, asking.widgets.StayButton.y);
  await waitForScreen(page, (s) => !s.widgets.StayButton, 'the quit question to close', WIDGETS);

  await page.touchscreen.tap(map.widgets.PlayButton.x, map.widgets.PlayButton.y);
  const puzzle = await waitForScreen(page, (s) => s.scene === 'EmptySimple' && s.state === 'Playing', 'a puzzle');
  assert.ok(puzzle.cells.length > 0 && puzzle.tiles.length === puzzle.cells.length, JSON.stringify(puzzle));
});

test('a touch drag places a tile into a cell', { timeout: TEST_MS }, async (t) => {
  const { page, base } = await openPhone(t);
  await page.goto(base + '?level=%2B1&ads=never');
  const board = await waitForScreen(
    page, (s) => s.state === 'Playing' && s.tiles.some((tile) => tile.reachable && !tile.linked), 'a board with a free tile');
  const tile = board.tiles.find((candidate) => candidate.reachable && !candidate.linked);
  const cellIndex = board.cells.findIndex((cell) => !cell.filled);
  const cell = board.cells[cellIndex];
  await touchDrag(page, tile, cell);
  const after = await waitForScreen(page, (s) => s.cells[cellIndex].filled, 'the cell to take the tile');
  assert.equal(after.tiles.filter((x) => x.linked).length, 1, JSON.stringify(after.tiles));
});

test('an autoplayed win survives a reload, ?command=prefs lists it, a bad option is shown', { timeout: TEST_MS }, async (t) => {
  const { page, base, log } = await openPhone(t);
  // The query string of the options' own example: --level=+1 --autoplay --seed=3 --ads=never.
  await page.goto(base + '?level=%2B1&autoplay&seed=3&ads=never');
  await page.waitForFunction(() => window.sumcross.storage !== 'pending', null, { timeout: WAIT_MS });
  assert.equal(await page.evaluate(() => window.sumcross.storage), 'indexeddb');
  const deadline = Date.now() + WAIT_MS;
  while (!log.some((line) => line.includes('"event":"LevelCompleted"'))) {
    assert.ok(Date.now() < deadline, 'no LevelCompleted event:\n' + log.join('\n'));
    await page.waitForTimeout(100);
  }
  // Every save asked for by the win has reached IndexedDB.
  const wanted = await page.evaluate(() => window.sumcross.syncRequests);
  await page.waitForFunction((n) => window.sumcross.syncedRequests >= n, wanted, { timeout: WAIT_MS });

  await page.goto(base + '?command=prefs');
  await page.waitForFunction(() => window.sumcross.exitCode !== null, null, { timeout: WAIT_MS });
  const result = await page.evaluate(() => window.sumcross);
  assert.equal(result.exitCode, 0, result.errors.join('\n'));
  const prefs = Object.fromEntries(result.output.map((line) => JSON.parse(line)).map((e) => [e.key, e.value]));
  assert.ok(prefs['level.+1.wins'] >= 1, JSON.stringify(prefs));
  assert.match(await page.textContent('#note'), /"level\.\+1\.wins"/);

  // An option the game does not know is the game's own message on the page.
  await page.goto(base + '?frames=many');
  await page.waitForFunction(() => window.sumcross.exitCode !== null, null, { timeout: WAIT_MS });
  assert.equal(await page.evaluate(() => window.sumcross.exitCode), 2);
  assert.match(await page.textContent('#note'), /--frames/);
});

test('the service worker serves the whole game with the server stopped', { timeout: TEST_MS }, async (t) => {
  const { page, base, server } = await openPhone(t);
  await page.goto(base);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: WAIT_MS });
  await waitForScreen(page, (s) => s.scene === 'LevelsMap', 'the map');

  await server.stop();
  await page.goto(base + '?level=%2B2');
  await waitForFirstFrame(page);
  await waitForScreen(page, (s) => s.scene === 'EmptySimple' && s.state === 'Playing', 'a puzzle, offline');
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
});

test('with IndexedDB blocked the game plays from memory and says so', { timeout: TEST_MS }, async (t) => {
  const { page, base } = await openPhone(t);
  // A blocked store that never answers, as some private modes do.
  await page.addInitScript(() => {
    indexedDB.open = () => ({});
  });
  await page.goto(base);
  const map = await waitForScreen(page, (s) => s.scene === 'LevelsMap' && s.widgets.PlayButton, 'the map', 'PlayButton');
  assert.equal(await page.evaluate(() => window.sumcross.storage), 'memory');
  assert.match(await page.textContent('#note'), /cannot be saved/);
  await page.touchscreen.tap(map.widgets.PlayButton.x, map.widgets.PlayButton.y);
  await waitForScreen(page, (s) => s.scene === 'EmptySimple' && s.state === 'Playing', 'a puzzle');
});

test('a damaged store in IndexedDB is moved aside with an error line, and the map starts afresh', { timeout: TEST_MS }, async (t) => {
  const { page, base, log } = await openPhone(t);
  await page.goto(base + '?level=%2B1&seed=3&ads=never');
  await waitForScreen(page, (s) => s.scene === 'EmptySimple', 'the puzzle');
  await page.waitForFunction(() => window.sumcross.syncedRequests > 0, null, { timeout: WAIT_MS });
  // The store's file as IndexedDB keeps it for the game's data directory, overwritten with
  // bytes that are no database and without its log (whose pages would stand in for the
  // file's), from a page of the site without the game (leaving the game's page saves its files
  // once more).
  await page.goto(base + 'manifest.webmanifest');
  const damaged = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const files = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const key = '/data/sumcross/prefs.sqlite3';
      const get = files.get(key);
      get.onsuccess = () => {
        if (!get.result) return resolve(false);
        const record = { ...get.result, contents: new TextEncoder().encode('not a database '.repeat(300)) };
        files.delete(key + '-wal');
        files.delete(key + '-shm');
        const put = files.put(record, key);
        put.onsuccess = () => resolve(true);
        put.onerror = () => reject(put.error);
      };
    };
  }));
  assert.ok(damaged, 'the store is in IndexedDB');
  log.length = 0;
  await page.goto(base);
  await waitForScreen(page, (s) => s.scene === 'LevelsMap', 'the map');
  assert.ok(log.some((line) => /^\[error\] preference store .* is damaged .*moved it to/.test(line)), log.join('\n'));
  assert.equal(await page.evaluate(() => window.sumcross.exitCode), null);
  assert.equal(await page.evaluate(() => window.sumcross.storage), 'indexeddb');
});

test('a second tab says the game is open elsewhere, takes it over on a tap, and the first stops saving', { timeout: TEST_MS }, async (t) => {
  const { page: first, context, base } = await openPhone(t);
  await first.goto(base + '?level=%2B1&autoplay&seed=3&ads=never');
  await first.waitForFunction(() => window.sumcross.storage === 'indexeddb', null, { timeout: WAIT_MS });
  assert.equal(await first.evaluate(() => window.sumcross.tab), 'first');
  await first.waitForFunction(() => window.sumcross.syncedRequests > 0, null, { timeout: WAIT_MS });

  const second = await context.newPage();
  await second.goto(base + '?level=%2B2');
  await second.waitForSelector('#take-over', { timeout: WAIT_MS });
  assert.match(await second.textContent('#note'), /open in another tab/);
  assert.equal(await second.evaluate(() => window.sumcross.tab), 'waiting');
  assert.equal(await second.evaluate(() => Boolean(Module.calledRun)), false, 'the game waits');

  await second.click('#take-over');
  await waitForScreen(second, (s) => s.scene === 'EmptySimple' && s.state === 'Playing', 'the puzzle in the second tab');
  assert.equal(await second.evaluate(() => window.sumcross.storage), 'indexeddb');
  assert.equal(await second.evaluate(() => window.sumcross.tab), 'taken over');

  // The first tab plays on but saves nothing more, and says so.
  await first.waitForFunction(() => window.sumcross.tab === 'lost', null, { timeout: WAIT_MS });
  assert.equal(await first.evaluate(() => window.sumcross.storage), 'elsewhere');
  assert.match(await first.textContent('#note'), /now open in another tab/);
  const asked = await first.evaluate(() => window.sumcross.syncRequests);
  await first.waitForTimeout(2000);
  assert.equal(await first.evaluate(() => window.sumcross.syncRequests), asked);
});

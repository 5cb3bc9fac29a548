// Completes a browser build folder after the game's link: copies the page, draws the icons and
// writes the service worker with the list of every file and a version made from their
// contents. Run: node web/tools/assemble.mjs BUILD_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeIcons } from './draw-icons.mjs';

const page = join(dirname(fileURLToPath(import.meta.url)), '..', 'page');
const out = process.argv[2];
if (!out) {
  console.error('usage: node web/tools/assemble.mjs BUILD_DIR');
  process.exit(2);
}

const PAGE_FILES = ['index.html', 'page.js', 'options.js', 'tablock.js', 'manifest.webmanifest'];
const GAME_FILES = ['sumcross.js', 'sumcross.wasm', 'sumcross.data'];
for (const file of GAME_FILES) {
  if (!existsSync(join(out, file))) {
    console.error(`assemble: ${join(out, file)} is missing: build the game first`);
    process.exit(1);
  }
}
for (const file of PAGE_FILES) copyFileSync(join(page, file), join(out, file));
const files = [...PAGE_FILES, ...writeIcons(out), ...GAME_FILES];

const hash = createHash('sha256');
for (const file of files) hash.update(file).update(readFileSync(join(out, file)));
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(page, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('/* @FILES@ */', ['./', ...files].map((f) => JSON.stringify(f)).join(', '));
writeFileSync(join(out, 'sw.js'), worker);
console.log(`assemble: ${files.length + 1} files in ${out}, version ${version}`);

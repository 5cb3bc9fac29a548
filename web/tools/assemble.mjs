// Assembles the site a static host serves, BUILD_DIR/site, from a browser build: the game's
// files under names that carry their content's hash (cached for good, see serve.mjs), the page
// with its scripts inlined and the names and sizes of those files, the icons, the manifest and
// the service worker with the list of every file and a version made from their contents; then
// a Brotli and a gzip copy beside every file. Prints each file's sizes.
// Run: node web/tools/assemble.mjs BUILD_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { writeIcons } from './draw-icons.mjs';

const page = join(dirname(fileURLToPath(import.meta.url)), '..', 'page');
const out = process.argv[2];
if (!out) {
  console.error('usage: node web/tools/assemble.mjs BUILD_DIR');
  process.exit(2);
}
const site = join(out, 'site');

const GAME_FILES = { js: 'sumcross.js', wasm: 'sumcross.wasm', data: 'sumcross.data' };
for (const file of Object.values(GAME_FILES)) {
  if (!existsSync(join(out, file))) {
    console.error(`assemble: ${join(out, file)} is missing: build the game first`);
    process.exit(1);
  }
}
rmSync(site, { recursive: true, force: true });
mkdirSync(site);

const contentHash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 16);
const build = { files: {}, bytes: {} };
for (const [role, file] of Object.entries(GAME_FILES)) {
  const bytes = readFileSync(join(out, file));
  const hashed = file.replace(/\.(\w+)$/, `.${contentHash(bytes)}.$1`);
  writeFileSync(join(site, hashed), bytes);
  build.files[role] = hashed;
  build.bytes[role] = bytes.length;
}

// Inlined: one request less on the way to the first paint. "</script" cannot occur in them.
const inline = (file) => readFileSync(join(page, file), 'utf8').replace(/<\/script/gi, '<\\/script');
const html = readFileSync(join(page, 'index.html'), 'utf8')
  .replace('/* @BUILD@ */', () => 'window.SumcrossBuild = ' + JSON.stringify(build) + ';')
  .replace('/* @OPTIONS_JS@ */', () => inline('options.js'))
  .replace('/* @TABLOCK_JS@ */', () => inline('tablock.js'))
  .replace('/* @PAGE_JS@ */', () => inline('page.js'))
  .replaceAll('@GAME_JS@', build.files.js);
writeFileSync(join(site, 'index.html'), html);
copyFileSync(join(page, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));
const files = ['index.html', 'manifest.webmanifest', ...writeIcons(site), ...Object.values(build.files)];

const hash = createHash('sha256');
for (const file of files) hash.update(file).update(readFileSync(join(site, file)));
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(page, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('/* @FILES@ */', ['./', ...files.filter((f) => f !== 'index.html')].map((f) => JSON.stringify(f)).join(', '));
writeFileSync(join(site, 'sw.js'), worker);
files.push('sw.js');

// Compressed copies for hosts that serve them as they are (serve.mjs, most static hosts).
function compressedSizes(bytes) {
  const br = brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
  return { br, gz: gzipSync(bytes, { level: 9 }) };
}
const rows = [];
for (const file of files) {
  const bytes = readFileSync(join(site, file));
  const { br, gz } = compressedSizes(bytes);
  writeFileSync(join(site, file + '.br'), br);
  writeFileSync(join(site, file + '.gz'), gz);
  rows.push(`  ${file.padEnd(30)} ${String(bytes.length).padStart(9)} raw ${String(gz.length).padStart(9)} gzip ${String(br.length).padStart(9)} brotli`);
}
console.log(`assemble: ${files.length} files in ${site}, version ${version}\n${rows.join('\n')}`);

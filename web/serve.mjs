// Serves the assembled site folder (build-web/site) on 127.0.0.1 only, for `scripts/web` and the
// browser tests: the game's files and nothing else, no directory listings. It answers as a
// static host should (see the README): the Brotli or gzip copy that assemble.mjs wrote beside a
// file when the browser accepts it, with Content-Encoding and Vary; hashed names
// ("sumcross.0123456789abcdef.wasm") cached for a year as immutable, every other file asked
// again each time and answered 304 when its ETag still matches. It also counts what it sends
// (`server.transfers`), so the tests can weigh a visit. Run: node web/serve.mjs DIR [PORT]
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};
// Names that carry their content's hash never change: a new build has new names.
const HASHED = /\.[0-9a-f]{16}\.[a-z]+$/;
const IMMUTABLE = 'public, max-age=31536000, immutable';
// The service worker keeps the offline copy; the HTTP cache only revalidates these.
const REVALIDATE = 'no-cache';

// The encodings the request accepts, best first, among those assemble.mjs writes.
function acceptedEncodings(header = '') {
  const accepted = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().split(';').map((s) => s.trim());
    const q = params.find((p) => p.startsWith('q='));
    if (!q || Number(q.slice(2)) > 0) accepted.add(name);
  }
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => accepted.has(name) || accepted.has('*'));
}

async function readOptional(file) {
  try {
    return await readFile(file);
  } catch {
    return null;
  }
}

// Resolves with the listening server; `server.stop()` closes it and every open connection.
// `server.transfers` lists every answer: {path, status, encoding, bytes} (headers and body).
export function startServer(dir, port = 8080, host = '127.0.0.1') {
  const root = resolve(dir);
  const transfers = [];
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    let encoding = 'identity';
    // Bytes on the wire, headers included: connections are reused one answer after another.
    const socket = request.socket;
    const before = socket.bytesWritten;
    response.on('finish', () => {
      transfers.push({ path, status: response.statusCode, encoding, bytes: socket.bytesWritten - before });
    });
    if ((file !== root && !file.startsWith(root + sep)) || /\.(br|gz)$/.test(file)) {
      response.writeHead(403).end();
      return;
    }
    const plain = await readOptional(file);
    if (plain === null) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    let body = plain;
    for (const [name, suffix] of acceptedEncodings(request.headers['accept-encoding'])) {
      const packed = await readOptional(file + suffix);
      if (packed !== null && packed.length < plain.length) {
        body = packed;
        encoding = name;
        break;
      }
    }
    const tag = '"' + createHash('sha1').update(plain).digest('base64url').slice(0, 20) + '"';
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': HASHED.test(file) ? IMMUTABLE : REVALIDATE,
      'Vary': 'Accept-Encoding',
      'ETag': encoding === 'identity' ? tag : tag.slice(0, -1) + '-' + encoding + '"',
    };
    if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
    const known = (request.headers['if-none-match'] || '').split(',').map((t) => t.trim());
    if (known.includes(headers.ETag) || known.includes('*')) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
    } else {
      response.end(body);
    }
  });
  server.transfers = transfers;
  server.stop = () => new Promise((done) => {
    server.close(() => done());
    server.closeAllConnections();
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir = 'build-web/site', port = '8080'] = process.argv.slice(2);
  const server = await startServer(dir, Number(port));
  console.log(`Sumcross is served on http://127.0.0.1:${server.address().port}/`);
}

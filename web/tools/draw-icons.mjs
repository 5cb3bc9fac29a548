// Draws the app's icons as PNG files: an orange tile with a dark "+" over the game's teal
// gradient. "any" icons show the tile large; the maskable one keeps it inside the central
// safe circle that launchers may crop to. Plain code, no image library: 4x4 supersampling
// for smooth edges, zlib from node for the PNG.
import { deflateSync } from 'node:zlib';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

const TOP = [15, 76, 92]; // deep blue-teal
const BOTTOM = [42, 157, 143]; // lighter teal
const TILE = [204, 125, 41]; // the tiles' orange (0.8, 0.49, 0.16)
const INK = [43, 29, 20]; // dark brown-black characters
const SHADOW = [0, 0, 0];

function mix(a, b, t) {
  return a.map((v, i) => v + (b[i] - v) * t);
}

// Signed distance to a rounded box centred at (cx, cy) with half sizes (hx, hy), radius r.
function roundedBox(x, y, cx, cy, hx, hy, r) {
  const qx = Math.abs(x - cx) - hx + r;
  const qy = Math.abs(y - cy) - hy + r;
  const outside = Math.hypot(Math.max(qx, 0), Math.max(qy, 0));
  return outside + Math.min(Math.max(qx, qy), 0) - r;
}

// The colour at point (x, y) of the unit square.
function shade(x, y, tileHalf) {
  let color = mix(TOP, BOTTOM, y);
  const r = tileHalf * 2 * 0.18;
  const shadow = roundedBox(x, y, 0.5, 0.5 + tileHalf * 0.08, tileHalf, tileHalf, r);
  if (shadow < tileHalf * 0.06) {
    const t = 1 - Math.max(0, shadow) / (tileHalf * 0.06);
    color = mix(color, SHADOW, 0.25 * t);
  }
  if (roundedBox(x, y, 0.5, 0.5, tileHalf, tileHalf, r) <= 0) {
    color = mix(TILE, [255, 255, 255], 0.12 * (1 - y));
    const bar = tileHalf * 0.58;
    const thick = tileHalf * 0.13;
    const inPlus =
      roundedBox(x, y, 0.5, 0.5, bar, thick, thick * 0.5) <= 0 ||
      roundedBox(x, y, 0.5, 0.5, thick, bar, thick * 0.5) <= 0;
    if (inPlus) color = INK;
  }
  return color;
}

function crc32(buffer) {
  let crc = ~0;
  for (const byte of buffer) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

export function drawIcon(size, tileHalf) {
  const SAMPLES = 4;
  const rows = Buffer.alloc(size * (size * 3 + 1));
  for (let py = 0; py < size; py++) {
    rows[py * (size * 3 + 1)] = 0; // no filter
    for (let px = 0; px < size; px++) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < SAMPLES; sy++) {
        for (let sx = 0; sx < SAMPLES; sx++) {
          const c = shade((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size,
                          tileHalf);
          for (let i = 0; i < 3; i++) sum[i] += c[i];
        }
      }
      const at = py * (size * 3 + 1) + 1 + px * 3;
      for (let i = 0; i < 3; i++) rows[at + i] = Math.round(sum[i] / (SAMPLES * SAMPLES));
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// The icons the manifest names, written into `dir`.
export function writeIcons(dir) {
  const icons = [
    ['icon-192.png', 192, 0.36],
    ['icon-512.png', 512, 0.36],
    ['icon-maskable-512.png', 512, 0.26], // inside the 40 % safe radius
  ];
  for (const [name, size, tileHalf] of icons) writeFileSync(join(dir, name), drawIcon(size, tileHalf));
  return icons.map(([name]) => name);
}

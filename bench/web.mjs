// The web page's start, measured in headless Chromium: the time from the
// page's load to the title (its first non-black frame) and the bytes that
// came over the wire by then; then the title's start button is clicked a
// second after the title shows, as a quick player would, and the time to
// the first story page (the first frame that is neither the title nor black)
// and the bytes by then. Each on a local server and on a line throttled to
// 10 Mbit/s with 40 ms of latency (DevTools' network emulation), medians of
// RUNS runs, each in a fresh profile with the cache off.
//
//   node web.mjs --dist DIR [--chromium PATH] [--runs 3] [--gzip 1] [--label NAME]
//
// The server compresses what a web host compresses (gzip for scripts, the
// program, data packages, fonts and texts; pictures and sounds as they are)
// unless --gzip 0. Prints one line per figure: LABEL FIGURE MEDIAN MIN MAX.
// A benchmark, not a test: figures are printed, never judged.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const dist = path.resolve(args.dist || 'dist/web');
const chromium = args.chromium || '/usr/bin/chromium';
const runs = Math.max(1, Math.min(20, Number(args.runs || 3)));
const gzip = args.gzip !== '0';
const label = args.label || path.basename(dist);
const kTimeoutMs = 60000;
const kClickAfterTitleMs = 1000;
const kThrottled = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };

// --- A static server, compressing as a web host does -------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.data': 'application/octet-stream', '.log': 'text/plain', '.png': 'image/png',
  '.mp3': 'audio/mpeg', '.txt': 'text/plain', '.ttf': 'font/ttf' };
const compressible = new Set(['.html', '.js', '.wasm', '.css', '.data', '.log', '.txt', '.ttf', '.subset', '.json']);
const packed = new Map();
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  let name = decodeURIComponent(url.pathname);
  if (name === '/') name = '/index.html';
  const file = path.join(dist, path.normalize(name));
  if (!file.startsWith(dist) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404);
    res.end();
    return;
  }
  const ext = path.extname(file);
  const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-store' };
  let body = fs.readFileSync(file);
  if (gzip && compressible.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    if (!packed.has(file)) packed.set(file, zlib.gzipSync(body, { level: 9 }));
    body = packed.get(file);
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);
  res.end(body);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

// --- Pictures: a screenshot's pixels, decoded here (8-bit RGB or RGBA PNG) ----
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0, b = previous[x], c = x >= channels ? previous[x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + p) & 255;
    }
    for (let x = 0; x < width; x++)
      for (let k = 0; k < 3; k++) out[(y * width + x) * 3 + k] = line[x * channels + k];
    previous = line;
  }
  return { width, height, rgb: out };
}
const litShare = (p) => {
  let lit = 0;
  for (let i = 0; i < p.rgb.length; i += 3) if (p.rgb[i] + p.rgb[i + 1] + p.rgb[i + 2] > 48) lit++;
  return lit / (p.width * p.height);
};
const differingShare = (p, q) => {
  if (p.width !== q.width || p.height !== q.height) return 1;
  let differing = 0;
  for (let i = 0; i < p.rgb.length; i += 3) {
    const d = Math.max(Math.abs(p.rgb[i] - q.rgb[i]), Math.abs(p.rgb[i + 1] - q.rgb[i + 1]),
      Math.abs(p.rgb[i + 2] - q.rgb[i + 2]));
    if (d > 24) differing++;
  }
  return differing / (p.width * p.height);
};

// --- One run ------------------------------------------------------------------
const puppeteer = require('puppeteer-core');
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'hollowmere-web-bench-')),
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required'],
  defaultViewport: { width: 800, height: 632, deviceScaleFactor: 1 },
});

async function oneRun(throttled) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (throttled) await cdp.send('Network.emulateNetworkConditions', kThrottled);
  const wire = new Map(), body = new Map();
  cdp.on('Network.dataReceived', (e) => {
    wire.set(e.requestId, (wire.get(e.requestId) || 0) + e.encodedDataLength);
    body.set(e.requestId, (body.get(e.requestId) || 0) + e.dataLength);
  });
  cdp.on('Network.loadingFinished', (e) => {
    wire.set(e.requestId, Math.max(wire.get(e.requestId) || 0, e.encodedDataLength));
  });
  const bytes = () => {
    let w = 0, b = 0;
    for (const v of wire.values()) w += v;
    for (const v of body.values()) b += v;
    return { wire: w, body: b };
  };
  const canvasRect = () => page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const shot = async (rect) => decodePng(Buffer.from(await page.screenshot({ clip: rect, type: 'png' })));

  const result = {};
  const started = Date.now();
  // Not waited for: the clock runs from the request, and the picture is
  // watched while the page loads.
  const navigation = page.goto(`${base}/index.html`, { waitUntil: 'domcontentloaded', timeout: kTimeoutMs })
    .catch(() => {});
  let rect = null, title = null;
  while (Date.now() - started < kTimeoutMs) {
    try {
      rect = rect || await canvasRect();
      const p = await shot(rect);
      if (litShare(p) > 0.05) {
        result.titleMs = Date.now() - started;
        const b = bytes();
        result.titleWire = b.wire;
        result.titleBody = b.body;
        break;
      }
    } catch (e) { rect = null; }  // the page is still being replaced
    await new Promise((r) => setTimeout(r, 10));
  }
  await navigation;
  if (result.titleMs === undefined) { await context.close(); return result; }
  // The title settles (its fade in), then the start button is clicked.
  await new Promise((r) => setTimeout(r, Math.max(0, started + result.titleMs + kClickAfterTitleMs - Date.now())));
  title = await shot(rect);
  const clicked = Date.now();
  await page.mouse.click(rect.x + 500 * rect.width / 800, rect.y + 300 * rect.height / 600);
  while (Date.now() - clicked < kTimeoutMs) {
    const p = await shot(rect);
    if (litShare(p) > 0.05 && differingShare(p, title) > 0.3) {
      result.storyAfterClickMs = Date.now() - clicked;
      result.storyMs = Date.now() - started;
      const b = bytes();
      result.storyWire = b.wire;
      result.storyBody = b.body;
      break;
    }
    await new Promise((r) => setTimeout(r, 10));
  }
  await context.close();
  return result;
}

const figures = [
  ['titleMs', 'ms to the title'], ['titleWire', 'bytes on the wire by the title'],
  ['titleBody', 'bytes (uncompressed) by the title'], ['storyAfterClickMs', 'ms from the click to the first story page'],
  ['storyMs', 'ms from the load to the first story page'], ['storyWire', 'bytes on the wire by the first story page'],
];
try {
  for (const throttled of [false, true]) {
    const results = [];
    for (let i = 0; i < runs; i++) results.push(await oneRun(throttled));
    const where = throttled ? '10Mbit/40ms' : 'local';
    for (const [key, what] of figures) {
      const values = results.map((r) => r[key]).filter((v) => v !== undefined).sort((a, b) => a - b);
      const median = values.length ? values[Math.floor(values.length / 2)] : '-';
      const range = values.length ? `${values[0]} ${values[values.length - 1]}` : '- -';
      console.log(`${label} ${where} ${key} ${median} ${range}  # ${what} (${values.length}/${runs} runs)`);
    }
  }
} finally {
  await browser.close();
  server.close();
}

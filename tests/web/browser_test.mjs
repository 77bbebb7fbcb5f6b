// The web build in a real browser (headless Chromium), against the native
// replay program:
//   1. the replay program in the page plays the demo path's committed log and
//      writes a trace byte-identical to the native one;
//   2. the replay's screenshots of the title and a story page, made in the
//      page, match the native ones;
//   3. the game page itself (its own renderer, drawing to the canvas) shows
//      the title as the native replay draws it, and the time to its first
//      non-black frame is reported;
//   4. a save's comment is typed into the page's own text field;
//   5. a save made in the page is still there after a reload: the load screen
//      draws its comment;
//   6. the page reaches the title with its first download alone (every other
//      file refused by the server, as on a broken connection), names the
//      files it could not download and plays on into the story without them;
//      with the files there, it fetches the story's files one by one as the
//      story comes to them, those of the coming lines before they are shown.
//
//   node browser_test.mjs --dist DIR --replay NATIVE_REPLAY --game GAME_DIR --logs DIR
//                         [--chromium PATH] [--work DIR]
// Exit code 0 on success, 1 on a failed check, 77 when the browser is missing.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const dist = path.resolve(args.dist || 'dist/web');
const chromium = args.chromium || '/usr/bin/chromium';
const work = fs.mkdtempSync(path.join(args.work || os.tmpdir(), 'hollowmere-web-'));

// A picture matches when no more than this share of its pixels differ by more
// than kPixelTolerance in any channel. The replay's pictures are drawn by the
// same software renderer from the same library sources and must be exact; the
// game page draws through the browser's WebGL, whose blending may round a
// channel differently, and its text through the same FreeType.
const kPixelTolerance = 8;
const kReplayShare = 0.0;
const kPageShare = 0.005;
// Glyph edges (anti-aliasing) may differ between FreeType builds: text areas
// may differ by more, within this share of the picture.
const kTextShare = 0.02;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

if (!fs.existsSync(chromium) || !fs.existsSync(path.join(dist, 'index.html'))) {
  console.log('skipped: no Chromium or no web build');
  process.exit(77);
}

// --- A static server for dist/web ------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.data': 'application/octet-stream', '.log': 'text/plain', '.png': 'image/png' };
const files = { '/native-title.png': null };
// Every address asked for, in order; and whether the game folder's own files
// (game/...) are refused, as a broken connection would leave them.
const requested = [];
let refuseGameFiles = false;
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  let name = decodeURIComponent(url.pathname);
  if (name === '/') name = '/index.html';
  requested.push(name);
  if (refuseGameFiles && name.startsWith('/game/')) {
    res.destroy();  // the connection breaks off
    return;
  }
  const file = path.join(dist, path.normalize(name));
  if (!file.startsWith(dist) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

// The web build draws with the font the game carries; a native game folder
// without it would draw with a system font and compare as a different picture.
const nativeFont = path.join(path.resolve(args.game), 'resource/font/ipaexg.ttf');
if (!fs.existsSync(nativeFont)) {
  console.log(`FAIL the native game folder has no bundled font (${nativeFont}): build the bundled_font target`);
  process.exit(1);
}

// --- The native replay, in a copy of the game folder (its saves change) -----
function nativeRun(log, name, extra = []) {
  const folder = path.join(work, name);
  fs.cpSync(path.resolve(args.game), folder, { recursive: true });
  fs.rmSync(path.join(folder, 'savedata'), { recursive: true, force: true });
  fs.mkdirSync(path.join(folder, 'savedata'));
  for (const f of fs.readdirSync(path.join(folder, 'resource/img/save')))
    fs.rmSync(path.join(folder, 'resource/img/save', f));
  const r = spawnSync(path.resolve(args.replay), [...extra, path.resolve(log)], {
    cwd: folder, env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
    stdio: ['ignore', 'inherit', 'inherit'] });
  if (r.status !== 0) throw new Error(`native replay of ${log} exited with ${r.status}`);
  return folder;
}
const logs = path.resolve(args.logs);
const nativeDemo = nativeRun(path.join(logs, 'demo_path.log'), 'native-demo', ['--trace', 'trace.txt']);
const nativeShots = nativeRun(path.join(logs, 'screenshots.log'), 'native-shots', ['--frames', '600']);

// --- The browser ------------------------------------------------------------
const puppeteer = require('puppeteer-core');
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: path.join(work, 'profile'),
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=user-gesture-required'],
  defaultViewport: { width: 800, height: 632, deviceScaleFactor: 1 },
});

let exitCode = 1;
try {
  const page = await browser.newPage();
  // The page shows the story in the language the browser prefers; the native
  // pictures it is compared with are the story's own (Japanese).
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'language', { get: () => 'ja-JP' });
    Object.defineProperty(navigator, 'languages', { get: () => ['ja-JP', 'ja'] });
  });
  page.on('console', (m) => { if (m.type() === 'error') console.log(`  page: ${m.text()}`); });
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));

  // Runs the replay page with query and returns its result and files.
  async function webReplay(query, timeoutMs) {
    await page.goto(`${base}/replay.html?${query}`);
    await page.waitForFunction('window.replayResult !== undefined', { timeout: timeoutMs, polling: 200 });
    const result = await page.evaluate('window.replayResult');
    const out = {};
    for (const f of result.files)
      out[f] = Buffer.from(await page.evaluate((n) => window.replayFile(n), f), 'base64');
    return { code: result.code, files: out };
  }

  // Compares two PNGs in the page: counts pixels whose channels differ by
  // more than kPixelTolerance.
  async function comparePng(a, b) {
    return page.evaluate(async (a64, b64, tolerance) => {
      async function pixels(b64png) {
        const blob = await (await fetch(`data:image/png;base64,${b64png}`)).blob();
        const bitmap = await createImageBitmap(blob);
        const c = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = c.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return { w: bitmap.width, h: bitmap.height, d: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
      }
      const p = await pixels(a64), q = await pixels(b64);
      if (p.w !== q.w || p.h !== q.h) return { sizes: `${p.w}x${p.h} vs ${q.w}x${q.h}`, share: 1, max: 255 };
      let differing = 0, max = 0;
      for (let i = 0; i < p.d.length; i += 4) {
        let worst = 0;
        for (let k = 0; k < 3; k++) worst = Math.max(worst, Math.abs(p.d[i + k] - q.d[i + k]));
        if (worst > tolerance) differing++;
        max = Math.max(max, worst);
      }
      return { share: differing / (p.w * p.h), max };
    }, a.toString('base64'), b.toString('base64'), kPixelTolerance);
  }

  // The share of a PNG's pixels that are not nearly black.
  const litShare = (png) => page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const d = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 48) lit++;
    return lit / (bitmap.width * bitmap.height);
  }, png.toString('base64'));

  // 1. The demo path's trace.
  const replayStarted = Date.now();
  const demo = await webReplay('log=logs/demo_path.log&trace=1', 600000);
  console.log(`web replay of demo_path.log: ${Date.now() - replayStarted} ms (page load included)`);
  const webTrace = demo.files['/replay/trace.txt'];
  const nativeTrace = fs.readFileSync(path.join(nativeDemo, 'trace.txt'));
  check(demo.code === 0, `web replay of demo_path.log exits with 0 (got ${demo.code})`);
  const same = webTrace && Buffer.compare(webTrace, nativeTrace) === 0;
  if (!same && webTrace) {
    fs.writeFileSync(path.join(work, 'web-trace.txt'), webTrace);
    const a = webTrace.toString().split('\n'), b = nativeTrace.toString().split('\n');
    const n = a.findIndex((l, i) => l !== b[i]);
    console.log(`  first difference at line ${n + 1}:\n  web:    ${a[n]}\n  native: ${b[n]}`);
    console.log(`  traces kept in ${work}`);
  }
  check(same, `trace of demo_path.log is byte-identical to the native one (${nativeTrace.length} bytes)`);

  // 2. The replay's screenshots of the title and a story page.
  const shots = await webReplay('log=logs/screenshots.log&frames=600', 300000);
  for (const name of ['screenshot-title.png', 'screenshot-story.png']) {
    const web = shots.files[`/game/${name}`];
    if (!web) { check(false, `web replay wrote ${name}`); continue; }
    const r = await comparePng(web, fs.readFileSync(path.join(nativeShots, name)));
    check(r.share <= kReplayShare + kTextShare,
      `replay ${name} matches the native one: ${(r.share * 100).toFixed(3)}% of pixels differ by more than ${kPixelTolerance} (largest ${r.max})`);
  }

  // 3. The game page: time to its first non-black frame, then its title.
  const started = Date.now();
  await page.goto(`${base}/index.html`);
  let firstPicture = -1, canvasShot = null;
  while (Date.now() - started < 60000) {
    const rect = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    canvasShot = Buffer.from(await page.screenshot({ clip: rect, type: 'png' }));
    const bright = await litShare(canvasShot);
    if (bright > 0.05) { firstPicture = Date.now() - started; break; }
    await new Promise((r) => setTimeout(r, 20));
  }
  check(firstPicture >= 0, `the game page shows a picture (first non-black frame after ${firstPicture} ms)`);
  console.log(`first non-black frame: ${firstPicture} ms`);
  await new Promise((r) => setTimeout(r, 1500));  // the title settles
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  canvasShot = Buffer.from(await page.screenshot({ clip: rect, type: 'png' }));
  fs.writeFileSync(path.join(work, 'page-title.png'), canvasShot);
  const title = await comparePng(canvasShot, fs.readFileSync(path.join(nativeShots, 'screenshot-title.png')));
  check(title.share <= kPageShare + kTextShare,
    `the game page's title matches the native one: ${(title.share * 100).toFixed(3)}% of pixels differ by more than ${kPixelTolerance} (largest ${title.max})`);

  // 4. A save's comment typed into the page's own text field: the title's
  // start button starts the story, Escape opens the save screen over it and
  // a click on the first slot asks for the comment (names are spelled on the
  // game's own board instead); the field opens over the comment's place,
  // takes what is typed (as an input method would insert it) and closes with
  // Enter, giving the keyboard back to the picture.
  const audioState = () => page.evaluate(() => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    return context ? context.state : 'no audio context';
  });
  const audioBefore = await audioState();
  const fieldOpen = () => page.evaluate(() => {
    const f = document.getElementById('entry');
    return !!f && f.style.display === 'block' && document.activeElement === f;
  });
  await page.mouse.click(rect.x + 500 * rect.width / 800, rect.y + 300 * rect.height / 600);
  await page.focus('#canvas');
  await new Promise((r) => setTimeout(r, 4000));  // the story's first page fades in
  await page.keyboard.press('Escape');
  let fieldShown = false;
  for (let i = 0; i < 30 && !fieldShown; i++) {
    await new Promise((r) => setTimeout(r, 500));
    await page.mouse.click(rect.x + 200 * rect.width / 800, rect.y + 112 * rect.height / 600);
    await new Promise((r) => setTimeout(r, 500));
    fieldShown = await fieldOpen();
  }
  check(fieldShown, 'a save\'s comment opens the page\'s text field, focused');
  if (fieldShown) {
    await page.keyboard.sendCharacter('ソラ');
    await new Promise((r) => setTimeout(r, 300));
    const held = await page.evaluate(() => document.getElementById('entry').value);
    await page.keyboard.press('Enter');
    await new Promise((r) => setTimeout(r, 1500));
    const closed = await page.evaluate(() => document.getElementById('entry').style.display === 'none');
    check(held === 'ソラ' && closed, `the field takes ソラ (held "${held}") and closes with Enter`);
    const back = await page.evaluate(() => document.activeElement === document.getElementById('canvas'));
    check(back, 'the picture has the keyboard again after the comment is given');
  }
  // The page's sound runs once keys have been pressed (page.js resumes a
  // context the browser holds back until a gesture; headless Chromium may
  // let it run from the start, which the message shows).
  const audio = await audioState();
  check(audio === 'running', `the page's sound runs after the first key (before: ${audioBefore}; after: ${audio})`);

  // The page's saves and preferences gone, as on a first visit.
  async function clearStorage() {
    await page.goto(`${base}/page.css`);  // the origin's, without the game running
    const cdp = await page.target().createCDPSession();
    await cdp.send('Storage.clearDataForOrigin', { origin: base, storageTypes: 'all' });
    await cdp.detach();
  }

  // 5. A save made in the page, the page reloaded, the load screen shows it.
  // (The save above is cleared first: the replay saves into an empty slot 0,
  // as its native run does.)
  await clearStorage();
  const saved = await webReplay('log=logs/screenshots.log&frames=985&persist=1', 300000);
  check(saved.code === 0, 'the replay page saves into slot 0 with a comment');
  await page.goto(`${base}/index.html`);  // another page in between: nothing is kept in memory
  const loadLog = 'seed 1\n30 click 685 440\n90 close\n';
  fs.writeFileSync(path.join(dist, 'logs', 'open-load-screen.log'), loadLog);
  const reloaded = await webReplay('log=logs/open-load-screen.log&trace=1&persist=1', 120000);
  fs.rmSync(path.join(dist, 'logs', 'open-load-screen.log'));
  const loadTrace = (reloaded.files['/replay/trace.txt'] || Buffer.alloc(0)).toString();
  check(loadTrace.includes('バス停にて'), 'after a reload the load screen draws the saved comment バス停にて');

  // 6. The first download alone, then the story's files as it comes to them.
  const pictureNow = async () => {
    const r = await page.evaluate(() => {
      const c = document.getElementById('canvas').getBoundingClientRect();
      return { x: c.left, y: c.top, width: c.width, height: c.height };
    });
    return { rect: r, png: Buffer.from(await page.screenshot({ clip: r, type: 'png' })) };
  };
  // Waits for the title to be in whole (its fade in over, when it takes
  // clicks): its picture, or null.
  const nativeTitle = fs.readFileSync(path.join(nativeShots, 'screenshot-title.png'));
  async function reachTitle() {
    const started = Date.now();
    while (Date.now() - started < 60000) {
      const shot = await pictureNow();
      if (await litShare(shot.png) > 0.05 &&
          (await comparePng(shot.png, nativeTitle)).share <= kPageShare + kTextShare) {
        await new Promise((r) => setTimeout(r, 500));
        return await pictureNow();
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    return null;
  }
  // Clicks the title's start button; the first picture that is no longer the
  // title nor black (the story's first page), or null.
  async function startStory(title) {
    const { rect } = title;
    await page.mouse.click(rect.x + 500 * rect.width / 800, rect.y + 300 * rect.height / 600);
    const started = Date.now();
    while (Date.now() - started < 60000) {
      const shot = await pictureNow();
      const r = await comparePng(shot.png, title.png);
      if (r.share > 0.3 && await litShare(shot.png) > 0.05) return shot;  // not the fade's black
      await new Promise((r) => setTimeout(r, 100));
    }
    fs.writeFileSync(path.join(work, 'no-story-page.png'), (await pictureNow()).png);
    return null;
  }
  const gameFileList = await (async () => {
    const text = fs.readFileSync(path.join(dist, 'game-files.js'), 'utf8');
    const m = /Module\.webFileList = (\[.*\]);/.exec(text);
    return m ? JSON.parse(m[1]) : [];
  })();
  check(gameFileList.length > 0, `game-files.js lists the files downloaded later (${gameFileList.length})`);
  const startFiles = new Set(gameFileList.filter((f) => f[2] === 1).map((f) => `/game/${f[0]}`));
  const gameRequests = () => requested.filter((n) => n.startsWith('/game/'));

  // 6a. Every file after the first download refused (from a first visit's
  // state: the title as the native one draws it).
  await clearStorage();
  refuseGameFiles = true;
  requested.length = 0;
  await page.goto(`${base}/index.html`);
  const brokenTitle = await reachTitle();
  check(brokenTitle !== null, 'the title shows with the first download alone (every later file refused)');
  if (brokenTitle) {
    const r = await comparePng(brokenTitle.png, fs.readFileSync(path.join(nativeShots, 'screenshot-title.png')));
    check(r.share <= kPageShare + kTextShare,
      `that title matches the native one: ${(r.share * 100).toFixed(3)}% of pixels differ`);
    const beforeStart = gameRequests().filter((n) => !startFiles.has(n));
    check(beforeStart.length === 0, `before the start only the story's start files are asked for (others: ${beforeStart.slice(0, 5).join(' ')})`);
    const story = await startStory(brokenTitle);
    check(story !== null, 'the start button still starts the story without its files');
    const notice = await page.evaluate(() => {
      const n = document.getElementById('notice');
      return { shown: !!n && n.style.display === 'block', text: n ? n.textContent : '',
        missing: window.hollowmereProgress.missingNames() };
    });
    check(notice.shown && notice.missing.includes('resource/img/bg/bgstation.png') &&
      /Could not download .*the game goes on/.test(notice.text),
      `the page says which files could not be downloaded: "${notice.text}"`);
    // The game goes on: Enter moves the story's text on, and the frames go on.
    const before = await pictureNow();
    for (let i = 0; i < 3; i++) {
      await page.keyboard.press('Enter');
      await new Promise((r) => setTimeout(r, 600));
    }
    const after = await pictureNow();
    const moved = await comparePng(after.png, before.png);
    check(moved.share > 0, `the story plays on without its files (${(moved.share * 100).toFixed(2)}% of the picture changed)`);
  }

  // 6b. Everything there: the story's files arrive one by one, ahead (again
  // from a first visit's state).
  await clearStorage();
  refuseGameFiles = false;
  requested.length = 0;
  await page.goto(`${base}/index.html`);
  const fullTitle = await reachTitle();
  check(fullTitle !== null, 'the title shows');
  if (fullTitle) {
    const story = await startStory(fullTitle);
    check(story !== null, 'the start button shows the story\'s first page');
    const station = '/game/resource/img/bg/bgstation.png';
    check(gameRequests().includes(station), `the story's first background was downloaded on its own (${station})`);
    // The lines after the first page show Mio's smile and play her voice:
    // both are asked for with no further input.
    const ahead = ['/game/resource/img/chara2/chmio_smile.png', '/game/resource/vo/VOmio01.mp3'];
    const started = Date.now();
    while (Date.now() - started < 20000 && !ahead.every((n) => gameRequests().includes(n)))
      await new Promise((r) => setTimeout(r, 100));
    check(ahead.every((n) => gameRequests().includes(n)),
      `the coming lines' files are downloaded before they are shown (${ahead.filter((n) => !gameRequests().includes(n)).join(' ') || 'all'})`);
    const notice = await page.evaluate(() => window.hollowmereProgress.missingNames());
    check(notice.length === 0, `no file is missing (${notice.join(' ')})`);
    const notAsked = gameFileList.filter((f) => !requested.includes(`/game/${f[0]}`)).length;
    check(notAsked > 0, `files the story has not come to are not downloaded (${notAsked} of ${gameFileList.length})`);
  }
  exitCode = failures === 0 ? 0 : 1;
} finally {
  await browser.close();
  server.close();
}
if (exitCode === 0) fs.rmSync(work, { recursive: true, force: true });
process.exit(exitCode);

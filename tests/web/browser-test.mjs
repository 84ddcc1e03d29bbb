// Plays the browser build in headless Chromium: the splash, the loading screen and the game
// scene must each show (their pictures checked), the keyboard must move the digger into the pit
// (the save it writes grows), and a reload must restore that save from the browser's storage.
//   node tests/web/browser-test.mjs PAGE_DIR OUT_DIR
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [pageDir, outDir] = process.argv.slice(2);
if (!pageDir || !outDir) {
  console.error('usage: node browser-test.mjs PAGE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

function fail(why) {
  console.error(`browser test: FAILED: ${why}`);
  process.exitCode = 1;
  throw new Error(why);
}

// A static server for the page on 127.0.0.1, any free port.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
function serve(folder) {
  const dir = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The few lines of PNG decoding the pictures need: 8-bit RGB(A), no interlacing.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !channels || data[12] !== 0) fail('unexpected PNG format');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, px };
}

// What a picture holds: its mean colour, how many distinct colours, the share of each kind.
function describe(png) {
  const { width, height, channels, px } = decodePng(png);
  let r = 0, g = 0, b = 0, green = 0, dark = 0;
  const colours = new Set();
  for (let i = 0; i < width * height; i++) {
    const R = px[i * channels], G = px[i * channels + 1], B = px[i * channels + 2];
    r += R; g += G; b += B;
    if (G > R + 15 && G > B + 15) green++;
    if (R + G + B < 60) dark++;
    colours.add((R >> 3) << 10 | (G >> 3) << 5 | (B >> 3));
  }
  const n = width * height;
  return { width, height, channels, px, mean: [r / n, g / n, b / n].map(Math.round), colours: colours.size,
           green: green / n, dark: dark / n };
}

function findChromium() {
  if (process.env.BF_CHROMIUM) return process.env.BF_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  fail('no Chromium found on PATH (install chromium or set BF_CHROMIUM)');
}

const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/bonefield.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bonefield-browser-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(),
  headless: true,
  viewport: { width: 540, height: 1170 },
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic'],
});
const log = [];
let exitCode = 0;
try {
  const page = context.pages()[0] || await context.newPage();
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  const waitLog = async (pattern, ms, what) => {
    const start = Date.now();
    while (Date.now() - start < ms) {
      if (log.some((l) => pattern.test(l))) return;
      await page.waitForTimeout(25);
    }
    fail(`${what}: no log line matching ${pattern} within ${ms / 1000} s`);
  };
  // Pictures come from the canvas right after a frame is drawn: at once, or at the first frame
  // after a log line matching `pattern` (the loading screen lasts only a second or so).
  await page.addInitScript(() => {
    const watch = { lines: [], wants: [], shots: {} };
    window.__bf = watch;
    for (const level of ['log', 'info', 'warn', 'error']) {
      const original = console[level].bind(console);
      console[level] = (...args) => { watch.lines.push(args.join(' ')); original(...args); };
    }
    window.bfAfterFrame = (canvas) => {
      for (const want of watch.wants.filter((w) => !watch.shots[w.name])) {
        const re = new RegExp(want.pattern);
        if (!want.pattern || watch.lines.some((l) => re.test(l)))
          watch.shots[want.name] = canvas.toDataURL('image/png');
      }
    };
  });
  const want = (name, pattern = '') => page.evaluate(([n, p]) => window.__bf.wants.push({ name: n, pattern: p }),
                                                     [name, pattern]);
  const shot = async (name, ms = 30000) => {
    const start = Date.now();
    let url = null;
    while (!(url = await page.evaluate((n) => window.__bf.shots[n] || null, name))) {
      if (Date.now() - start > ms) fail(`no frame for the picture ${name} within ${ms / 1000} s`);
      await page.waitForTimeout(50);
    }
    const png = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
    fs.writeFileSync(path.join(outDir, `${name}.png`), png);
    const d = describe(png);
    console.log(`browser test: ${name}: ${d.width}x${d.height}, mean ${d.mean}, ${d.colours} colours, ` +
                `${(d.green * 100).toFixed(1)}% green`);
    return d;
  };
  const saveText = () => page.evaluate(() => {
    try { return new TextDecoder().decode(Module.FS.readFile('/bonefield/PlayerSave')); } catch { return null; }
  });

  await page.goto(url);
  await waitLog(/bonefield .*: browser/, 60000, 'the game starts');
  const started = Date.now();
  await page.evaluate(() => window.__bf.wants.push({ name: '1-splash', pattern: 'loading scene Splash' }));
  await want('2-loading', 'ToggleLoadingScren\\(true\\)');
  await want('3-game', 'loading complete');
  const splash = await shot('1-splash');
  const loading = await shot('2-loading');
  const game = await shot('3-game');
  console.log(`browser test: the game scene came ${((Date.now() - started) / 1000).toFixed(1)} s after the start`);
  for (const [name, d] of [['splash', splash], ['loading screen', loading], ['game scene', game]])
    if (d.colours < 8) fail(`the ${name} is blank (${d.colours} colours)`);
  // The share of pixels that changed between two pictures of the same size.
  const differs = (a, b) => {
    let changed = 0;
    for (let i = 0; i < a.width * a.height; i++) {
      let d = 0;
      for (let c = 0; c < 3; c++) d += Math.abs(a.px[i * a.channels + c] - b.px[i * b.channels + c]);
      if (d > 45) changed++;
    }
    return changed / (a.width * a.height) > 0.01;
  };
  if (!differs(splash, loading)) fail('the loading screen looks like the splash');
  if (!differs(loading, game)) fail('the game scene looks like the loading screen');
  if (game.green < 0.05) fail('the game scene shows no turf');

  // The frame time, measured by the page over two seconds of play.
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const t0 = performance.now();
    const tick = () => (performance.now() - t0 < 2000 ? (n++, requestAnimationFrame(tick)) : resolve(n / 2));
    requestAnimationFrame(tick);
  }));
  console.log(`browser test: ${fps.toFixed(1)} frames a second (${(1000 / fps).toFixed(1)} ms a frame)`);

  // Into the pit with the keyboard: the digger breaks blocks, and every block saves its point.
  const before = await saveText();
  if (!before) fail('a new game wrote no save');
  const persisted = await page.evaluate(() => Module.bfPersistCount);
  await page.locator('#canvas').click({ position: { x: 20, y: 20 } });  // focus (and the sound starts)
  await page.keyboard.down('w');
  await page.waitForTimeout(4000);
  await page.keyboard.up('w');
  await page.waitForTimeout(500);
  await want('4-digging');
  await shot('4-digging');
  const after = await saveText();
  const exp = (s) => JSON.parse(s).playerData.currentExp;
  if (!(exp(after) > exp(before))) fail(`walking into the pit broke no block (experience ${exp(before)} -> ${exp(after)})`);
  console.log(`browser test: digging raised the saved experience from ${exp(before)} to ${exp(after)}`);
  const waitPersist = Date.now();
  while ((await page.evaluate(() => Module.bfPersistCount)) <= persisted && Date.now() - waitPersist < 5000)
    await page.waitForTimeout(100);
  if ((await page.evaluate(() => Module.bfPersistCount)) <= persisted) fail('the save never reached the browser storage');

  // A reload restores it.
  log.length = 0;
  await page.reload();
  await waitLog(/bonefield .*: browser/, 60000, 'the reloaded game starts');
  await waitLog(/save loaded from \/bonefield\/PlayerSave/, 60000, 'the reloaded page');
  const restored = await saveText();
  if (!restored || exp(restored) !== exp(after)) fail('the reloaded game did not restore the save');
  console.log(`browser test: the reloaded page restored the save (experience ${exp(restored)})`);
  await waitLog(/loading complete/, 20000, 'the reloaded game scene');
  await want('5-reloaded');
  await shot('5-reloaded');
  console.log('browser test: passed');
} catch (e) {
  exitCode = 1;
  console.error(e.message);
  console.error('--- the page said:\n' + log.slice(-40).join('\n'));
} finally {
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(exitCode || process.exitCode || 0);

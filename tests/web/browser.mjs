// The browser build played in a real headless Chromium, as a phone's player would: the page opens on the
// boot screen, taps lead through the menus into a level, fingers walk, turn and fire (several at once),
// and the progress survives a reload. A second tab is told the game is open elsewhere and does not write.
//
//   node tests/web/browser.mjs BUILD_WEB_DIR
//
// Needs Debian's chromium and playwright-core (tests/web/package.json, installed by tests/web/run).
// Exits 0 when every check holds; prints one line per check and a screenshot of each screen next to the
// build (BUILD_WEB_DIR/../build-web-test/).
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import process from 'node:process';

const require = createRequire(path.join(process.env.LONGSHOT_NODE_MODULES || '.', 'x.js'));
const { chromium } = require('playwright-core');

const root = path.resolve(process.argv[2] || 'build-web');
const shots = path.join(path.dirname(root), 'build-web-test');
fs.mkdirSync(shots, { recursive: true });

let failures = 0;
let passes = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (ok) passes++;
  else failures++;
  return ok;
}

// A static server on the loopback, as `scripts/web --serve` is.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  let name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
  fs.readFile(file, (err, data) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // Chromium refuses root otherwise
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
const width = 1280, height = 720;
const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, deviceScaleFactor: 1 });

const logs = [];
async function open(url) {
  const page = await context.newPage();
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  await page.goto(url);
  return page;
}

// Asks the running game (app/web/WebQueries.h) about a scenario target.
async function read(page, target) {
  return page.evaluate((t) => {
    if (!window.Module || !Module.calledRun || !Module._longshot_web_read) return null;
    return JSON.parse(Module.ccall('longshot_web_read', 'string', ['string'], [JSON.stringify(t)]));
  }, target);
}
async function storeOf(page) {
  return page.evaluate(() => JSON.parse(Module.ccall('longshot_web_store', 'string', [], [])).store);
}
async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) { check(false, what, `not within ${seconds} s`); return null; }
    await page.waitForTimeout(100);
  }
}
async function frames(page, n) {
  const start = (await read(page, '#PlayerController')).frame;
  await waitFor(page, `${n} frames`, async () => (await read(page, '#PlayerController')).frame >= start + n, 60);
}

// Counts the bright pixels of a screenshot (the boot screen's title is light on dark).
async function brightShare(page, file) {
  const png = await page.screenshot({ path: path.join(shots, file) });
  const probe = await context.newPage();
  const share = await probe.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let bright = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] + px[i + 1] + px[i + 2] > 500) bright++;
    return bright / (px.length / 4);
  }, png.toString('base64'));
  await probe.close();
  return share;
}

// Real touch events through the browser's input pipeline: every finger listed is down at once.
async function touch(cdp, type, fingers) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: fingers.map((f) => ({ x: f.x, y: f.y, id: f.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// A tap on a widget found by its label or target, where the game draws it.
async function tap(page, cdp, target, what) {
  const r = await waitFor(page, `${what} is on screen`, async () => {
    const x = await read(page, target);
    return x && x.found && x.active !== false && x.rect && x.rect[2] > 0 ? x : null;
  }, 30);
  if (!r) throw new Error(`no ${what} to tap`);
  const f = { id: 9, x: Math.round(r.rect[0] + r.rect[2] / 2), y: Math.round(r.rect[1] + r.rect[3] / 2) };
  await touch(cdp, 'touchStart', [f]);
  await frames(page, 2);
  await touch(cdp, 'touchEnd', []);
  await frames(page, 2);
}

try {
  // --- the boot screen, then the menus into a level, by taps ------------------------------------------
  const started = Date.now();
  let page = await open(base);
  let cdp = await context.newCDPSession(page);
  const boot = await waitFor(page, 'the boot screen runs', async () => {
    const r = await read(page, 'Canvas');
    return r && r.scene === 'Boot' && r.frame >= 3 ? r : null;
  }, 60);
  if (boot) {
    console.log(`     boot screen drawn ${Date.now() - started} ms after the page was opened`);
    const share = await brightShare(page, 'boot.png');
    check(share > 0.001 && share < 0.9, 'the boot screen draws', `${(share * 100).toFixed(2)}% bright pixels`);
  }
  check((await page.evaluate(() => Module.longshotStore.writable)) === true, 'the only tab writes the progress');
  await tap(page, cdp, { label: 'LESS RELEVANT ADS' }, 'the consent choice');
  await waitFor(page, 'the menus load', async () => (await read(page, 'Canvas')).scene === 'Menus', 60);
  await brightShare(page, 'menus.png');
  // A fresh install tours both showcases (character, weapon) before PLAY opens.
  await tap(page, cdp, { label: 'CHARACTER' }, 'CHARACTER');
  await page.waitForTimeout(6500);
  await tap(page, cdp, { label: 'BACK' }, 'BACK from the characters');
  await tap(page, cdp, { label: 'WEAPON' }, 'WEAPON');
  await page.waitForTimeout(9500);
  await tap(page, cdp, { label: 'BACK' }, 'BACK from the weapons');
  await waitFor(page, 'PLAY opens after the tour', async () =>
    (await read(page, 'Canvas/MainMenuScreen/Play#Button.interactable')).value === true, 30);
  await tap(page, cdp, { label: 'PLAY' }, 'PLAY');
  await tap(page, cdp, { label: 'STORY ONE' }, 'STORY ONE');
  await tap(page, cdp, { label: '1' }, 'level 1');
  await tap(page, cdp, { label: 'SELECT' }, 'SELECT');
  const player = await waitFor(page, 'the level starts with the player', async () => {
    const r = await read(page, '#PlayerController');
    return r && r.scene === 'StoryOne_Levels' && r.found ? r : null;
  }, 60);
  check(!!player, 'taps lead from the boot screen into level 1');

  // --- the level, played with fingers ----------------------------------------------------------------
  if (player) {
    await frames(page, 30); // the level settles (spawn, first ticks)
    // A fresh install plays with auto fire; the HUD's toggle turns it off so FIRE is the finger's.
    if ((await read(page, '#PlayerUIManager.autoFireToggle.isOn')).value === true)
      await tap(page, cdp, '#PlayerUIManager.autoFireToggle', 'the AUTO FIRE toggle');
    check((await read(page, '#PlayerUIManager.autoFireToggle.isOn')).value === false, 'a tap switches auto fire off');
    const px = (fx, fy) => ({ x: Math.round(fx * width), y: Math.round(fy * height) });
    const before = {
      position: (await read(page, '#PlayerController')).position,
      yaw: (await read(page, '#MouseLook.yaw')).value,
      rounds: (await read(page, '#AmmoReadout.magazineCount')).value,
    };
    // The stick's finger pushes forward and stays; a second finger drags across the right half.
    const stick = { id: 1, ...px(0.13, 0.72) };
    const pushed = { ...stick, y: stick.y - 0.15 * height };
    const look = { id: 2, ...px(0.62, 0.30) };
    await touch(cdp, 'touchStart', [stick]);
    await touch(cdp, 'touchMove', [pushed]);
    await touch(cdp, 'touchStart', [pushed, look]);
    for (let i = 1; i <= 10; i++) {
      await touch(cdp, 'touchMove', [pushed, { ...look, x: look.x + i * 12 }]);
      await frames(page, 2);
    }
    await touch(cdp, 'touchEnd', [pushed]); // the look finger lifts, the stick's stays
    await frames(page, 20);
    await touch(cdp, 'touchEnd', []);
    const after = {
      position: (await read(page, '#PlayerController')).position,
      yaw: (await read(page, '#MouseLook.yaw')).value,
    };
    const walked = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
    check(walked > 0.5, 'the stick walks the player', `${walked.toFixed(2)} m`);
    check(Math.abs(after.yaw - before.yaw) > 1, 'a drag on the right half turns the view while the stick is held',
      `yaw ${before.yaw.toFixed(1)} → ${after.yaw.toFixed(1)}`);

    // FIRE held takes a round from the magazine.
    const fire = { id: 3, ...px(0.88, 0.70) };
    await touch(cdp, 'touchStart', [fire]);
    await frames(page, 30);
    const rounds = (await read(page, '#AmmoReadout.magazineCount')).value;
    await touch(cdp, 'touchEnd', []);
    check(typeof before.rounds === 'number' && rounds < before.rounds, 'a held FIRE takes a round', `${before.rounds} → ${rounds}`);
    await brightShare(page, 'level.png');
  }

  // --- the progress survives a reload ----------------------------------------------------------------
  const saved = await waitFor(page, 'the level\'s progress is flushed to IndexedDB', () =>
    page.evaluate(() => { const s = Module.longshotStore; return s.requested > 0 && s.saved >= s.requested && !s.error; }), 30);
  const kept = await storeOf(page);
  check(saved && kept.CurrentLevelOfStoryOne === 1 && kept.IsGDPRSet === 3 && kept.SwipeTut === 3 && kept.AutoFireMode !== 3,
    'the choices and the level are stored', JSON.stringify(kept));
  await page.reload();
  await waitFor(page, 'the reloaded page runs', async () => {
    const r = await read(page, 'Canvas');
    return r && r.frame >= 2 ? r : null;
  }, 60);
  const reloaded = await storeOf(page);
  const lost = Object.keys(kept).filter((k) => JSON.stringify(reloaded[k]) !== JSON.stringify(kept[k]));
  check(lost.length === 0, 'a reload keeps the progress', lost.length ? 'changed: ' + lost.join(', ') : '');
  check((await read(page, 'Canvas/Consent')).active !== true, 'the reloaded boot asks for consent no more');

  // --- a second tab ----------------------------------------------------------------------------------
  const second = await open(base);
  await waitFor(second, 'the second tab runs', async () => {
    const r = await read(second, 'Canvas');
    return r && r.frame >= 2 ? r : null;
  }, 60);
  const told = await second.evaluate(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none');
  const writes = await second.evaluate(() => Module.longshotStore.writable);
  check(told && writes === false, 'a second tab is told the game is open elsewhere and does not write');
  check((await storeOf(second)).IsGDPRSet === 3, 'the second tab plays from the saved progress');
  await second.close();
} catch (e) {
  check(false, 'the browser test ran to its end', e.stack || String(e));
} finally {
  if (failures) console.log('--- the page\'s last log lines ---\n' + logs.slice(-40).join('\n'));
  await browser.close();
  server.close();
}
console.log(`browser: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);

// Plays the web build (build-web/site, or $KIVARO_SITE) in Debian's Chromium, headless, on
// a phone-sized touch screen: into level 1, a chain of three dragged with the finger for
// 300 points, then the save read back after a reload and after the tab was closed.
// Run through tests/web/run.sh, which builds the site and skips without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, extname, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const here = new URL('.', import.meta.url).pathname;
const site = resolve(process.env.KIVARO_SITE || join(here, '../../build-web/site'));
const browserPath = process.env.KIVARO_CHROMIUM || '/usr/bin/chromium';
const shots = process.env.KIVARO_WEB_SHOTS; // a folder for screenshots of the level and the title, if set

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// A static server on loopback, as any static host would serve the folder.
function serve(dir) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(dir, path.endsWith('/') ? path + 'index.html' : path);
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise(ok => server.listen(0, '127.0.0.1', () => ok(server)));
}

// The page is read through the DevTools protocol's plain evaluation, never Playwright's
// page.evaluate: that one runs as a user's gesture, which would let sound start before
// any touch.
async function read(tab, expr) {
  const r = await tab.cdp.send('Runtime.evaluate', { expression: expr, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expr}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}
async function until(tab, expr, what, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await read(tab, expr);
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise(r => setTimeout(r, 20));
  }
}
const state = tab => read(tab, 'window.kivaro.state()');
const dump = tab => read(tab, 'window.kivaro.dump()');
async function frames(tab, n) {
  const f = (await state(tab)).frame;
  await until(tab, `window.kivaro.state().frame >= ${f + n}`, `${n} frames`);
}

// Waits until the game has drawn its first frame and the page has no fault.
async function started(tab) {
  await until(tab, 'window.kivaro && (window.kivaro.state().firstFrameMs !== null || window.kivaro.state().fault)',
              'the first frame', 30000);
  const s = await state(tab);
  assert.equal(s.fault, null, `the game did not start: ${s.fault}`);
  return s;
}

async function openTab(context, errors) {
  const page = await context.newPage();
  page.on('pageerror', e => errors.push(String(e)));
  return { page, cdp: await context.newCDPSession(page) };
}

// The board once it has come to rest: every tile in its cell, the same over a few frames.
async function restingBoard(tab) {
  let last = '';
  for (let tries = 0; tries < 200; tries++) {
    const d = await dump(tab);
    const tiles = d.entities.filter(e => e.kind === 'moviles' && e.visible);
    const key = JSON.stringify(tiles.map(t => [t.x, t.y, t.frame]));
    const inCells = tiles.length > 0 && tiles.every(t => t.x % 64 === 0 && (t.y - 64) % 64 === 0);
    if (inCells && key === last) return tiles;
    last = key;
    await frames(tab, 5);
  }
  throw new Error('the board never came to rest');
}

// Three tiles of one kind, each a neighbour (in any of the eight directions) of the last.
function chainOfThree(tiles) {
  const at = new Map(tiles.map(t => [`${t.x / 64},${(t.y - 64) / 64}`, t]));
  const near = (c, r) => [-1, 0, 1].flatMap(dc => [-1, 0, 1].map(dr => [c + dc, r + dr]))
    .filter(([a, b]) => a !== c || b !== r);
  for (const t of tiles) {
    const c0 = t.x / 64, r0 = (t.y - 64) / 64;
    for (const [c1, r1] of near(c0, r0)) {
      const t1 = at.get(`${c1},${r1}`);
      if (!t1 || t1.frame !== t.frame) continue;
      for (const [c2, r2] of near(c1, r1)) {
        const t2 = at.get(`${c2},${r2}`);
        if (t2 && t2 !== t && t2.frame === t.frame) return [[c0, r0], [c1, r1], [c2, r2]];
      }
    }
  }
  return null;
}

// A finger pressed on the first cell, dragged through the others and lifted, through the
// browser's own touch events (no mouse events are sent).
async function drag(tab, cells) {
  const points = [];
  for (const [c, r] of cells) points.push(await read(tab, `window.kivaro.toPage(${c * 64 + 32}, ${64 + r * 64 + 32})`));
  const touch = p => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touch(points[0]) });
  await frames(tab, 2);
  for (let i = 1; i < points.length; i++) {
    for (let k = 1; k <= 4; k++) { // in steps, as a finger moves
      const p = { x: points[i - 1].x + (points[i].x - points[i - 1].x) * k / 4,
                  y: points[i - 1].y + (points[i].y - points[i - 1].y) * k / 4 };
      await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touch(p) });
    }
    await frames(tab, 2);
  }
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const sound = 'Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state';

// A tap of the finger at a page point.
async function tap(tab, p) {
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await frames(tab, 2);
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Taps the first entity of a kind once it has come to rest, until `done` holds; a tap
// while the curtains still move may be ignored, as a player's would.
async function press(tab, kind, done, what) {
  for (let tries = 0; tries < 8; tries++) {
    // At rest: not easing anywhere for a few frames (a button that breathes still counts).
    const box = await until(tab, `window.kivaro.box(${JSON.stringify(kind)})`, `${kind} to show`);
    await until(tab, `(b => b && !b.moving)(window.kivaro.box(${JSON.stringify(kind)}))`, `${kind} to come to rest`);
    await frames(tab, 10);
    const b = (await read(tab, `window.kivaro.box(${JSON.stringify(kind)})`)) || box;
    const centre = await read(tab, `window.kivaro.toPage(${(b.left + b.right) / 2}, ${(b.top + b.bottom) / 2})`);
    await tap(tab, centre);
    try {
      await until(tab, done, what, 3000);
      return;
    } catch { /* not taken yet: again */ }
  }
  throw new Error(`pressing ${kind} never led to ${what}`);
}

// What a player taps on each screen on the way to level 1.
const goal_card = /^\d+(_dinero)?(_hielo)?$/;
async function buttonOf(tab, scene) {
  if (scene === 'menu') return 'btnplay';
  if (scene === 'room_ayuda') return 'botongo';
  if (scene === 'room_mapa1') return 'ir_a_1';
  if (scene === 'objetivos') return (await dump(tab)).entities.map(e => e.kind).find(k => goal_card.test(k));
  return null;
}

// Into level 1 the way a player goes: the title menu, the help, the first map, the goals.
async function openLevel1(tab, url) {
  await tab.page.goto(`${url}?seed=3`);
  const first = await started(tab);
  first.sound = await read(tab, sound);
  let scene = await until(tab, "window.kivaro.state().scene !== 'init' && window.kivaro.state().scene", 'the title');
  assert.equal(scene, 'menu');
  for (let steps = 0; steps < 6; steps++) {
    scene = (await state(tab)).scene;
    if (scene === 'room1') break;
    const kind = await buttonOf(tab, scene);
    assert.ok(kind, `nothing to tap in the scene ${scene}`);
    await press(tab, kind, `window.kivaro.state().scene !== ${JSON.stringify(scene)}`, `leaving ${scene}`);
  }
  await until(tab, "window.kivaro.state().scene === 'room1'", 'level 1');
  // A level that explains something first holds play until its balloon is tapped.
  if (await read(tab, "window.kivaro.box('globo')"))
    await press(tab, 'globo', "(b => !b || b.moving || b.left >= 512)(window.kivaro.box('globo'))", 'the balloon to leave');
  return first;
}

test('a phone plays level 1 with a finger and keeps its save', async t => {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = await mkdtemp(join(tmpdir(), 'kivaro-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-gl=swiftshader'],
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'], // sound must wait for a touch, as on a phone
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const errors = [];
  try {
    for (const p of context.pages()) await p.close();
    let tab = await openTab(context, errors);

    await t.test('the first visit starts silent with no save, and taps into level 1, which fills the screen and keeps it awake', async () => {
      const s = await openLevel1(tab, url);
      assert.deepEqual(s.savedAtStart, []);
      assert.equal(s.sound, 'suspended', 'sound ran before any touch');
      console.log(`# first frame ${Math.round(s.firstFrameMs)} ms after the page was asked for (cold); ${JSON.stringify(s.marks)}`);
      const box = await read(tab, `({ w: innerWidth, h: innerHeight, sw: document.documentElement.scrollWidth,
                                      sh: document.documentElement.scrollHeight })`);
      assert.ok(box.sw <= box.w && box.sh <= box.h, `the page scrolls: ${JSON.stringify(box)}`);
      await until(tab, 'window.kivaro.state().awake', 'the screen to be kept awake in the level', 5000);
    });

    await t.test('a chain of three dragged with the finger scores 300, and sound runs', async () => {
      const tiles = await restingBoard(tab);
      const cells = chainOfThree(tiles);
      assert.ok(cells, 'the board has no chain of three');
      const before = (await state(tab)).score;
      await drag(tab, cells);
      await until(tab, `window.kivaro.state().score >= ${before + 300}`, 'the chain\'s points', 10000);
      await frames(tab, 60);
      assert.equal((await state(tab)).score, before + 300);
      assert.equal(await read(tab, sound), 'running', 'no sound after the touches');
      assert.deepEqual(await read(tab, '[scrollX, scrollY, visualViewport.scale]'), [0, 0, 1],
                       'the drag scrolled or zoomed the page');
      if (shots) await tab.page.screenshot({ path: join(shots, 'web-level.png') });
    });

    await t.test("the browser's back leaves the level for its map, and Escape the map for the title", async () => {
      const before = await read(tab, '[location.href, history.length]');
      await tab.page.goBack();
      await until(tab, "window.kivaro.state().scene === 'room_mapa1'", 'the map after the back key');
      assert.deepEqual(await read(tab, '[location.href, history.length]'), before, 'the page went back itself');
      await until(tab, '!window.kivaro.state().awake', 'the screen to be let dim off the level', 5000);
      await until(tab, 'window.kivaro.box("ir_a_1") && !window.kivaro.box("ir_a_1").moving', 'the map to settle');
      await frames(tab, 30);
      await tab.cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
      await tab.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
      await until(tab, "window.kivaro.state().scene === 'menu'", 'the title after Escape');
    });

    await t.test('a page put out of sight falls silent, and sounds again when it is back', async () => {
      const seen = v => read(tab, `Object.defineProperty(document, 'visibilityState', { value: '${v}', configurable: true });
                                   document.dispatchEvent(new Event('visibilitychange')); true`);
      await seen('hidden');
      await until(tab, `(${sound}) === 'suspended'`, 'the sound to stop', 5000);
      await seen('visible');
      await until(tab, `(${sound}) === 'running'`, 'the sound to come back', 5000);
      await read(tab, 'delete document.visibilityState; true');
    });

    await t.test('the save is read back after a reload and after the tab was closed', async () => {
      await until(tab, `(s => !s.syncing && (s.syncs > 0 || s.savedAtStart.includes('kivaro.ini')))(window.kivaro.state())`,
                  'the save to reach IndexedDB');
      const file = await read(tab, 'window.kivaro.saveFile()');
      assert.match(file, /eula\s*=\s*1/, 'the title menu\'s play saves that the terms were taken');
      await tab.page.reload();
      let s = await started(tab);
      assert.ok(s.savedAtStart.includes('kivaro.ini'), `after a reload: ${JSON.stringify(s.savedAtStart)}`);
      assert.equal(await read(tab, 'window.kivaro.saveFile()'), file);
      console.log(`# first frame ${Math.round(s.firstFrameMs)} ms after a reload; ${JSON.stringify(s.marks)}`);

      await tab.page.close();
      tab = await openTab(context, errors);
      await tab.page.goto(url);
      s = await started(tab);
      assert.ok(s.savedAtStart.includes('kivaro.ini'), `in a new tab: ${JSON.stringify(s.savedAtStart)}`);
      assert.equal(await read(tab, 'window.kivaro.saveFile()'), file);
      if (shots) {
        await until(tab, "window.kivaro.state().scene === 'menu'", 'the title');
        await until(tab, 'window.kivaro.box("btnplay") && !window.kivaro.box("btnplay").moving', 'the title to settle');
        await frames(tab, 60);
        await tab.page.screenshot({ path: join(shots, 'web-menu.png') });
      }
    });
    await t.test('two tabs: a pass stored by one survives a save by the other, made from its older copy', async () => {
      // IndexedDB as it holds the save, read by a page of the site.
      const stored = tab => read(tab, `new Promise(ok => { const r = indexedDB.open('/save');
        r.onsuccess = () => { const g = r.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/save/kivaro.ini');
          g.onsuccess = () => ok(g.result ? new TextDecoder().decode(g.result.contents) : null); }; })`);
      const idle = tab => until(tab, '(s => !s.syncing)(window.kivaro.state())', 'the save to be stored');
      // Tab A waits on the title menu with the save it read at its start.
      const a = tab;
      await until(a, "window.kivaro.state().scene === 'menu'", 'the title in the first tab');
      assert.doesNotMatch(await stored(a), /estrellas_nivel_1=/);
      // Tab B passes level 1 by itself and stores it.
      const b = await openTab(context, errors);
      await b.page.goto(`${url}?seed=1&level=1&autoplay`);
      await started(b);
      await until(b, "/estrellas_nivel_1=/.test(window.kivaro.saveFile() || '')", 'level 1 passed in the second tab', 120000);
      await idle(b);
      assert.match(await stored(b), /estrellas_nivel_1=/);
      // One tap on the music toggle in tab A, whose copy was read before the pass.
      const before = (await state(a)).syncs;
      await press(a, 'trompeta', `window.kivaro.state().syncs > ${before}`, 'the music setting to be stored');
      await idle(a);
      const after = await stored(a);
      assert.match(after, /hay_musica=0/, 'the toggle was stored');
      assert.match(after, /estrellas_nivel_1=/, 'the other tab\'s pass was lost');
      assert.match(after, /nivel=2/);
      await b.page.close();
    });
    await t.test('a page asked for a scene that does not exist says so', async () => {
      const bad = await openTab(context, errors);
      await bad.page.goto(`${url}?scene=nowhere`);
      const fault = await until(bad, 'window.kivaro && window.kivaro.state().fault', 'the fault');
      assert.match(fault, /no scene 'nowhere'/);
      assert.match(await read(bad, "document.getElementById('note').textContent"), /cannot start/);
      await bad.page.close();
    });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
});

// Drives the web build in Debian's Chromium, as a phone's finger would: the static server,
// the page's hook read through the DevTools protocol, taps, drags and the way into level 1.
// Shared by the browser test (phone.test.mjs) and the start-up and freeze benchmark
// (bench/web_walk.mjs).
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join, extname, normalize, resolve } from 'node:path';
export const here = new URL('.', import.meta.url).pathname;
export const site = resolve(process.env.KIVARO_SITE || join(here, '../../build-web/site'));
export const browserPath = process.env.KIVARO_CHROMIUM || '/usr/bin/chromium';
export const shots = process.env.KIVARO_WEB_SHOTS; // a folder for screenshots of the level and the title, if set

export const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
                '.png': 'image/png', '.svg': 'image/svg+xml' };

// A static server on loopback, as any static host would serve the folder. `resets` makes
// the next requests of a path break off with the connection reset halfway through the
// body (a browser retries a request whose connection closed before any answer);
// `replaced` serves other bytes for a path (a new build); `down` resets every connection
// (the network gone).
export function serve(dir) {
  const resets = new Map(), replaced = new Map();
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    if (server.down) {
      req.socket.destroy();
      return;
    }
    const file = join(dir, path.endsWith('/') ? path + 'index.html' : path);
    try {
      const body = replaced.get(path.endsWith('/') ? path + 'index.html' : path) || await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Content-Length': body.length });
      if (resets.get(path) > 0) {
        resets.set(path, resets.get(path) - 1);
        res.write(body.subarray(0, body.length >> 1), () => req.socket.destroy());
        return;
      }
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  Object.assign(server, { resets, replaced, down: false });
  return new Promise(ok => server.listen(0, '127.0.0.1', () => ok(server)));
}

// The page is read through the DevTools protocol's plain evaluation, never Playwright's
// page.evaluate: that one runs as a user's gesture, which would let sound start before
// any touch.
export async function read(tab, expr) {
  const r = await tab.cdp.send('Runtime.evaluate', { expression: expr, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expr}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}
export async function until(tab, expr, what, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await read(tab, expr);
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise(r => setTimeout(r, 20));
  }
}
export const state = tab => read(tab, 'window.kivaro.state()');
export const dump = tab => read(tab, 'window.kivaro.dump()');
export async function frames(tab, n) {
  const f = (await state(tab)).frame;
  await until(tab, `window.kivaro.state().frame >= ${f + n}`, `${n} frames`);
}

// Waits until the game has drawn its first frame and the page has no fault.
export async function started(tab) {
  await until(tab, 'window.kivaro && (window.kivaro.state().firstFrameMs !== null || window.kivaro.state().fault)',
              'the first frame', 30000);
  const s = await state(tab);
  assert.equal(s.fault, null, `the game did not start: ${s.fault}`);
  return s;
}

export async function openTab(context, errors) {
  const page = await context.newPage();
  page.on('pageerror', e => errors.push(String(e)));
  return { page, cdp: await context.newCDPSession(page) };
}

// The board once it has come to rest: every tile in its cell, the same over a few frames.
export async function restingBoard(tab) {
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
export function chainOfThree(tiles) {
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
export async function drag(tab, cells) {
  const points = [];
  for (const [c, r] of cells) points.push(await read(tab, `window.kivaro.toPage(${c * 64 + 32}, ${64 + r * 64 + 32})`));
  const touch = p => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touch(points[0]) });
  await frames(tab, 2);
  for (let i = 1; i < points.length; i++) {
    // In steps, as a finger moves, none of them halfway: halfway along a diagonal is the
    // corner the four cells share, and a finger a hair beside it is on a side cell. When
    // that cell is the tile before the last, the game takes the last one out again, as it
    // should; a chain that turns back beside its first tile would then not score.
    for (let k = 1; k <= 5; k++) {
      const p = { x: points[i - 1].x + (points[i].x - points[i - 1].x) * k / 5,
                  y: points[i - 1].y + (points[i].y - points[i - 1].y) * k / 5 };
      await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touch(p) });
    }
    await frames(tab, 2);
  }
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export const sound = 'Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state';

// A tap of the finger at a page point.
export async function tap(tab, p) {
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await frames(tab, 2);
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Taps the first entity of a kind once it has come to rest, until `done` holds; a tap
// while the curtains still move may be ignored, as a player's would.
export async function press(tab, kind, done, what) {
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
export const goal_card = /^\d+(_dinero)?(_hielo)?$/;
export async function buttonOf(tab, scene) {
  if (scene === 'menu') return 'btnplay';
  if (scene === 'room_ayuda') return 'botongo';
  if (scene === 'room_mapa1') return 'ir_a_1';
  if (scene === 'objetivos') return (await dump(tab)).entities.map(e => e.kind).find(k => goal_card.test(k));
  return null;
}

// Into level 1 the way a player goes: the title menu, the help, the first map, the goals.
export async function openLevel1(tab, url) {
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

// The save file as IndexedDB holds it (not the game's copy in memory), or null.
export const stored = tab => read(tab, `new Promise((ok, fail) => {
  const req = indexedDB.open('/save');
  req.onerror = () => fail(req.error);
  req.onsuccess = () => {
    const db = req.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); ok(null); return; }
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/kivaro.ini');
    get.onsuccess = () => { db.close(); ok(get.result ? new TextDecoder().decode(get.result.contents) : null); };
    get.onerror = () => fail(get.error);
  };
})`);

// Frames of the game over a second of the page's time.
export async function framesInASecond(tab) {
  const f0 = (await state(tab)).frame;
  await new Promise(r => setTimeout(r, 1000));
  return (await state(tab)).frame - f0;
}

// Plays a chain of three in the level on the screen, and checks its 300 points.
export async function playChain(tab) {
  const tiles = await restingBoard(tab);
  const cells = chainOfThree(tiles);
  assert.ok(cells, 'the board has no chain of three');
  const before = (await state(tab)).score;
  await drag(tab, cells);
  await until(tab, `window.kivaro.state().score >= ${before + 300}`, 'the chain\'s points', 10000);
  await frames(tab, 60);
  assert.equal((await state(tab)).score, before + 300);
}


// Every long task of the page (the browser's long-task entries, 50 ms and up), with the
// scene it ended in, from the start of each page the tab opens.
export async function watchLongTasks(tab) {
  await tab.page.addInitScript(() => {
    window.longTasks = [];
    new PerformanceObserver(list => {
      for (const e of list.getEntries())
        window.longTasks.push({ at: Math.round(e.startTime), ms: Math.round(e.duration),
                                scene: window.kivaro ? window.kivaro.state().scene : '' });
    }).observe({ type: 'longtask', buffered: true });
  });
}
// The longest of those tasks since a moment of the page's clock ({ ms: 0 } when none).
export async function longestTask(tab, since = 0) {
  const tasks = await read(tab, 'window.longTasks');
  return tasks.filter(t => t.at >= since).reduce((a, t) => (t.ms > a.ms ? t : a), { ms: 0, scene: '-' });
}

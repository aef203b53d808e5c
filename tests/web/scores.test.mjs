// The web build with a score server: the page (build-web/site, or $KIVARO_SITE) plays level 1
// by itself in Debian's Chromium with ?scores-url= naming a kivaro-scores on loopback
// ($KIVARO_SCORES, build/kivaro-scores); the passed level reaches the server through the
// browser's fetch and is ranked, and the title menu's leaderboard opens on the server's
// ranking. Runs made with the server away are kept in the browser's storage with the save:
// they survive closing the tab and are sent at the next visit, once, by one tab of two.
// Run through tests/web/run.sh, which skips without a browser or a server.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { spawn } from 'node:child_process';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, extname, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const here = new URL('.', import.meta.url).pathname;
const site = resolve(process.env.KIVARO_SITE || join(here, '../../build-web/site'));
const scoresBin = resolve(process.env.KIVARO_SCORES || join(here, '../../build/kivaro-scores'));
const dataDir = resolve(join(here, '../../data'));
const browserPath = process.env.KIVARO_CHROMIUM || '/usr/bin/chromium';
const shots = process.env.KIVARO_WEB_SHOTS;
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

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

// kivaro-scores on a fresh SQLite file and a port of its own choosing.
async function startScores(dir) {
  const child = spawn(scoresBin, ['--db', join(dir, 'scores.db'), '--listen', '127.0.0.1:0', '--data-dir', dataDir],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((ok, fail) => {
    let text = '';
    child.stdout.on('data', d => {
      text += d;
      const m = text.match(/127\.0\.0\.1:(\d+)/);
      if (m) ok(Number(m[1]));
    });
    child.on('exit', code => fail(new Error(`kivaro-scores ended (${code})`)));
  });
  return { child, url: `http://127.0.0.1:${port}` };
}

async function until(what, f, ms = 60000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await f();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise(r => setTimeout(r, 50));
  }
}

test('a level passed in the browser is ranked by the score server', async () => {
  const dir = await mkdtemp(join(tmpdir(), 'kivaro-web-scores-'));
  const scores = await startScores(dir);
  const http = await serve(site);
  const browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox'] });
  try {
    const context = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 1,
                                               hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(String(e)));
    const site = `http://127.0.0.1:${http.address().port}/`;
    await page.goto(`${site}?level=1&autoplay&seed=3&scores-url=${encodeURIComponent(scores.url)}`);
    // The level is passed by the autoplay and its run sent from the page.
    const board = await until('the run ranked', async () => {
      const r = await fetch(`${scores.url}/v1/leaderboard`).then(r => r.json());
      return r.top.length > 0 ? r : null;
    }, 90000);
    assert.equal(board.top[0].rank, 1);
    assert.ok(board.top[0].total >= 10000, JSON.stringify(board));
    const health = await fetch(`${scores.url}/v1/health`).then(r => r.json());
    assert.equal(health.runs, 1);
    // Back to the title menu, and its podium: the leaderboard of the server.
    await until('the map', () => page.evaluate(() => window.kivaro.state().scene.startsWith('room_mapa')));
    await page.keyboard.press('Escape');
    await until('the title menu', () => page.evaluate(() => window.kivaro.state().scene === 'menu'));
    await page.waitForTimeout(1500); // the curtains part
    const b = await until('the leaderboard button', () => page.evaluate(() => window.kivaro.box('leaderboards')));
    const p = await page.evaluate(([x, y]) => window.kivaro.toPage(x, y), [(b.left + b.right) / 2, (b.top + b.bottom) / 2]);
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForTimeout(1000);
    if (shots) await page.screenshot({ path: join(shots, 'web-leaderboard.png') });
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    http.close();
    scores.child.kill();
    await rm(dir, { recursive: true, force: true });
  }
});

// A server in front of kivaro-scores that counts the runs sent, and answers 503 while `down`
// (a server away, as the game sees it).
async function counting(target) {
  const seen = { runs: [], down: true };
  const server = createServer(async (req, res) => {
    const chunks = [];
    for await (const c of req) chunks.push(c);
    const body = Buffer.concat(chunks);
    if (seen.down) {
      res.writeHead(503, { 'Access-Control-Allow-Origin': '*' });
      return res.end();
    }
    const headers = { ...req.headers };
    delete headers.host;
    const r = await fetch(target + req.url, { method: req.method, headers, body: body.length ? body : undefined });
    if (req.method === 'POST' && req.url === '/v1/runs') seen.runs.push(r.status);
    const out = {};
    r.headers.forEach((v, k) => { if (k !== 'content-encoding' && k !== 'content-length') out[k] = v; });
    res.writeHead(r.status, out);
    res.end(Buffer.from(await r.arrayBuffer()));
  });
  await new Promise(ok => server.listen(0, '127.0.0.1', ok));
  return { server, seen, url: `http://127.0.0.1:${server.address().port}` };
}

// A file of the save folder as the browser's storage holds it (null: none). The store is
// never made here, and the connection is closed at once: the page's own opening (and its
// upgrade of the store) must never wait on the test's.
function stored(page, name) {
  return page.evaluate(path => new Promise(ok => {
    const open = indexedDB.open('/save');
    open.onupgradeneeded = () => open.transaction.abort();
    open.onerror = () => ok(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return ok(null); }
      const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(path);
      get.onerror = () => { db.close(); ok(null); };
      get.onsuccess = () => {
        db.close();
        ok(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      };
    };
  }), '/save/' + name);
}
const lines = text => (text || '').split('\n').filter(Boolean);

test('runs made offline survive the tab and are sent once, by one of two tabs', async () => {
  const dir = await mkdtemp(join(tmpdir(), 'kivaro-web-queue-'));
  const scores = await startScores(dir);
  const proxy = await counting(scores.url);
  const http = await serve(site);
  const browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox'] });
  try {
    const context = await browser.newContext({ viewport: { width: 412, height: 915 }, hasTouch: true, isMobile: true });
    // The player's own save in the browser's storage, for a run the test automates.
    await context.addInitScript(() => { window.kivaroTestSave = true; });
    const errors = [];
    const open = async query => {
      const page = await context.newPage();
      page.on('pageerror', e => errors.push(String(e)));
      await page.goto(`http://127.0.0.1:${http.address().port}/?${query}&scores-url=${encodeURIComponent(proxy.url)}`);
      return page;
    };
    // Two tabs pass level 1 with the server away; the second opens once the first has taken
    // its run number, and each keeps its run in the one queue.
    const a = await open('level=1&autoplay&seed=3');
    await until('a run number taken', async () => /next_run=2/.test(await stored(a, 'kivaro-player.ini') || ''), 60000);
    const b = await open('level=1&autoplay&seed=3');
    const queued = await until('two runs kept', async () => {
      const q = lines(await stored(a, 'kivaro-runs.queue'));
      return q.length === 2 ? q : null;
    }, 120000);
    assert.deepEqual(queued.map(l => JSON.parse(l).counter).sort(), [1, 2]);
    await a.close();
    await b.close();
    assert.deepEqual(proxy.seen.runs, []);

    // The next visit, in two tabs at once, with the server back: each run is sent once.
    proxy.seen.down = false;
    const c = await open('seed=1');
    const d = await open('seed=1');
    await until('both runs ranked', async () => {
      const h = await fetch(`${scores.url}/v1/health`).then(r => r.json());
      return h.runs === 2 && lines(await stored(d, 'kivaro-runs.queue')).length === 0;
    }, 60000);
    await c.waitForTimeout(2000); // time enough for a second sending, were there one
    assert.deepEqual(proxy.seen.runs, [201, 201]);
    await d.close();

    // The leaderboard's NAME button asks with the page's own input; a name taken is said in
    // the server's words, another is taken on and kept in the stored player file.
    await fetch(`${scores.url}/v1/players`, { method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ player: 'f'.repeat(32), secret: 'e'.repeat(64), name: 'Taken' }) });
    await until('the title menu', () => c.evaluate(() => window.kivaro.state().scene === 'menu'));
    await c.waitForTimeout(1500); // the curtains part
    const tap = async (x, y) => {
      const p = await c.evaluate(([x, y]) => window.kivaro.toPage(x, y), [x, y]);
      await c.touchscreen.tap(p.x, p.y);
    };
    const button = await until('the leaderboard button', () => c.evaluate(() => window.kivaro.box('leaderboards')));
    await tap((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    await c.waitForTimeout(1000); // the card's first moment takes no press
    const rename = async typed => {
      c.once('dialog', dialog => dialog.accept(typed));
      await tap(174, 552); // the NAME button, left of the close button, under one row
    };
    await rename('  Taken ');
    await until('the name refused', () => c.evaluate(() => window.kivaro.notice() === "The name 'Taken' is taken"), 20000);
    await rename('Kiwi');
    await until('the name taken on', () => c.evaluate(() => window.kivaro.notice() === 'Your name on the leaderboard: Kiwi'), 20000);
    const top = (await fetch(`${scores.url}/v1/leaderboard`).then(r => r.json())).top;
    assert.ok(top.some(row => row.name === 'Kiwi' && row.total > 0), JSON.stringify(top));
    await until('the name stored', async () => /name="Kiwi"/.test(await stored(c, 'kivaro-player.ini') || ''), 10000);
    if (shots) await c.screenshot({ path: join(shots, 'web-leaderboard-name.png') });
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    http.close();
    proxy.server.close();
    scores.child.kill();
    await rm(dir, { recursive: true, force: true });
  }
});

// The web build with a score server: the page (build-web/site, or $KIVARO_SITE) plays level 1
// by itself in Debian's Chromium with ?scores-url= naming a kivaro-scores on loopback
// ($KIVARO_SCORES, build/kivaro-scores); the passed level reaches the server through the
// browser's fetch and is ranked, and the title menu's leaderboard opens on the server's
// ranking. Run through tests/web/scores.sh, which skips without a browser or a server.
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

// The web build's start-up and scene changes in Debian's Chromium, as the 412 x 915 phone of
// the browser test, at the normal CPU and slowed four times (the DevTools protocol's CPU
// throttling):
// - the time to the first frame of the game's own art (the title), cold (a new profile)
//   and warm (a reload: the worker's cache and the compiled code kept);
// - the longest main-thread task while a player taps from the title through the help, the
//   first map and the goals into level 1, from a trace of the page; and the browser's
//   long-task entries (50 ms and up), with the scene each one ended in, and the longest
//   once the title is left (the scene changes themselves);
// - the sound in that walk: the audio worklet's render quanta with nothing to play (the
//   sound starts with the first touch, as on a phone).
// It ends with a verdict against the aims: every walk's longest task under 50 ms at the
// normal CPU and under 200 ms at 4x, and no quantum dry. It exits 1 when one is missed.
//     scripts/web && node bench/web_walk.mjs [RUNS]      (RUNS: walks of each, default 2)
import { createRequire } from 'node:module';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { site, browserPath, serve, read, until, started, openTab, openLevel1, watchLongTasks } from '../tests/web/driver.mjs';

const { chromium } = createRequire(new URL('../tests/web/package.json', import.meta.url))('playwright-core');
const runs = Number(process.argv[2] || 2);

// The page's main-thread tasks, traced through the DevTools protocol (the "toplevel"
// category alone, which costs little): the long-task entries only tell of tasks of 50 ms
// and up, the trace tells how long the longest was, however short.
async function startTrace(cdp) {
  await cdp.send('Tracing.start', { transferMode: 'ReturnAsStream',
    traceConfig: { includedCategories: ['toplevel', 'blink.user_timing', '__metadata'] } });
}
async function endTrace(cdp) {
  const complete = new Promise(ok => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.end');
  const { stream } = await complete;
  const parts = [];
  for (;;) {
    const r = await cdp.send('IO.read', { handle: stream, size: 1 << 20 });
    parts.push(r.base64Encoded ? Buffer.from(r.data, 'base64').toString() : r.data);
    if (r.eof) break;
  }
  await cdp.send('IO.close', { handle: stream });
  const text = parts.join('');
  const events = JSON.parse(text);
  return Array.isArray(events) ? events : events.traceEvents;
}
// The longest task of the page's main thread from its first frame of art on, in ms.
function longestTraced(events) {
  const mark = events.find(e => e.name === 'kivaro first frame' && e.ph !== 'M');
  if (!mark) return null;
  return events.filter(e => e.pid === mark.pid && e.tid === mark.tid && e.ph === 'X' && e.ts >= mark.ts &&
                            (e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask'))
               .reduce((a, e) => Math.max(a, e.dur / 1000), 0);
}

async function walk(url, rate) {
  const profile = await mkdtemp(join(tmpdir(), 'kivaro-bench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-gl=swiftshader'],
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'], // sound waits for a touch, as on a phone
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  try {
    for (const p of context.pages()) await p.close();
    const errors = [];
    const tab = await openTab(context, errors);
    await watchLongTasks(tab);
    await tab.cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await startTrace(tab.cdp);
    await openLevel1(tab, url);
    const traced = longestTraced(await endTrace(tab.cdp));
    const s = await read(tab, 'window.kivaro.state()');
    const tasks = await read(tab, 'window.longTasks');
    const after = tasks.filter(t => t.at >= s.firstFrameMs);
    const longest = after.reduce((a, t) => (t.ms > a.ms ? t : a), { ms: 0, scene: '-' });
    const left = tasks.filter(t => t.at >= s.firstFrameMs && t.scene !== 'menu');
    const changes = left.reduce((a, t) => (t.ms > a.ms ? t : a), { ms: 0, scene: '-' });
    await until(tab, 'navigator.serviceWorker.controller', 'the worker', 20000);
    await tab.page.reload();
    const warm = await started(tab);
    return { cold: Math.round(s.firstFrameMs), warm: Math.round(warm.firstFrameMs), longest, changes, count: after.length,
             traced: traced === null ? longest.ms : Math.round(traced), dry: s.audio.starved, audio: s.audio.kind };
  } finally {
    await context.close();
    await rm(profile, { recursive: true, force: true });
  }
}

const aims = { 1: 50, 4: 200 };
const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const missed = [];
try {
  console.log('cpu   first frame cold   warm    longest task   long tasks: longest (scene)   after the title (scene)   ' +
              'count   dry quanta');
  for (const rate of [1, 4]) {
    const walks = [];
    for (let i = 0; i < runs; i++) {
      const r = await walk(url, rate);
      walks.push(r);
      const ms = t => (t.ms ? `${String(t.ms).padStart(6)} ms (${t.scene})` : '  none');
      console.log(`${rate}x    ${String(r.cold).padStart(8)} ms ${String(r.warm).padStart(6)} ms    ` +
                  `${String(r.traced).padStart(6)} ms    ` + ms(r.longest).padEnd(30) + ms(r.changes).padEnd(26) +
                  `${r.count}`.padEnd(8) + (r.audio === 'worklet' ? `${r.dry}` : `no worklet (${r.audio})`));
    }
    // The verdict: the worst walk of this CPU against its aim.
    const worst = Math.max(...walks.map(r => r.traced));
    const dry = walks.reduce((n, r) => n + (r.audio === 'worklet' ? r.dry : 1), 0);
    const fast = worst < aims[rate];
    console.log(`${rate}x    ${fast ? 'MET' : 'MISSED'}: the longest task of ${runs} walks ${worst} ms, ` +
                `aim under ${aims[rate]} ms; ${dry ? `MISSED: ${dry} dry quanta` : 'MET: the sound never ran dry'}`);
    if (!fast) missed.push(`${rate}x: a task of ${worst} ms`);
    if (dry) missed.push(`${rate}x: ${dry} dry quanta`);
  }
} finally {
  server.close();
}
console.log(missed.length ? `verdict: MISSED (${missed.join('; ')})` : 'verdict: MET, every walk within its aims');
process.exitCode = missed.length ? 1 : 0;

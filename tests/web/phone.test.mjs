// Plays the web build (build-web/site, or $KIVARO_SITE) in Debian's Chromium, headless, on
// a phone-sized touch screen: into level 1, a chain of three dragged with the finger for
// 300 points, then the save read back after a reload and after the tab was closed; the
// installed and offline page, its loader, sharing and the sideways hint.
// Run through tests/web/run.sh, which builds the site and skips without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, readdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { site, browserPath, shots, serve, read, until, state, frames, started, openTab, sound, tap, press,
         openLevel1, stored, framesInASecond, playChain, watchLongTasks, longestTask } from './driver.mjs';

// The walk from the title into level 1 as the page lived it: its longest main-thread task
// from the first frame of the game's art on, against the aim for that CPU, and its sound,
// fed from an audio worklet that counts the render quanta it had nothing to play for (a
// block SDL's own node would have played again). The task's aim is printed, not asserted:
// speed is for the benchmark (bench/web_walk.mjs, which gives a verdict), not a timed test.
async function walked(tab, first, cpu, aimMs) {
  const longest = await longestTask(tab, first.firstFrameMs);
  const audio = (await state(tab)).audio;
  const aim = longest.ms < aimMs ? `within the ${aimMs} ms aim` : `over the ${aimMs} ms aim`;
  console.log(`# the walk into level 1 at ${cpu} CPU: longest task ${longest.ms} ms (in ${longest.scene}), ${aim}; ` +
              `sound from the ${audio.kind}: ${audio.blocks} blocks mixed, ${audio.starved} render quanta with none, ` +
              `mixed ${audio.leadMs} ms ahead at the end, at most ${audio.longestMixMs} ms of mixing a call` +
              (audio.dry.length ? `; dry at ${JSON.stringify(audio.dry)}` : ''));
  return { longest, audio };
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
    await watchLongTasks(tab);

    await t.test('the first visit starts silent with no save, and taps into level 1, which fills the screen and keeps it awake', async () => {
      const s = await openLevel1(tab, url);
      assert.deepEqual(s.savedAtStart, []);
      assert.equal(s.sound, 'suspended', 'sound ran before any touch');
      console.log(`# first frame ${Math.round(s.firstFrameMs)} ms after the page was asked for (cold); ${JSON.stringify(s.marks)}`);
      const box = await read(tab, `({ w: innerWidth, h: innerHeight, sw: document.documentElement.scrollWidth,
                                      sh: document.documentElement.scrollHeight })`);
      assert.ok(box.sw <= box.w && box.sh <= box.h, `the page scrolls: ${JSON.stringify(box)}`);
      await until(tab, 'window.kivaro.state().awake', 'the screen to be kept awake in the level', 5000);
      const { audio } = await walked(tab, s, 'normal', 50);
      assert.equal(audio.kind, 'worklet');
      assert.ok(audio.blocks > 0, 'no sound was mixed');
      assert.equal(audio.starved, 0, 'the sound ran dry in the walk');
    });

    await t.test('with the CPU slowed four times, the walk into level 1 plays its sound from the worklet', async () => {
      const slow = await openTab(context, errors);
      try {
        await watchLongTasks(slow);
        await slow.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
        const s = await openLevel1(slow, url);
        const { audio } = await walked(slow, s, '4x', 200);
        assert.equal(audio.kind, 'worklet');
        assert.ok(audio.blocks > 0, 'no sound was mixed');
      } finally {
        await slow.page.close();
      }
    });

    await t.test('a chain of three dragged with the finger scores 300, and sound runs', async () => {
      await playChain(tab);
      assert.equal(await read(tab, sound), 'running', 'no sound after the touches');
      assert.deepEqual(await read(tab, '[scrollX, scrollY, visualViewport.scale]'), [0, 0, 1],
                       'the drag scrolled or zoomed the page');
      if (shots) await tab.page.screenshot({ path: join(shots, 'web-level.png') });
    });

    await t.test('a phone turned sideways is asked to turn back, the level and its clock wait, and upright it plays on', async () => {
      const hint = "getComputedStyle(document.getElementById('turn')).display !== 'none'";
      assert.equal(await read(tab, hint), false);
      await frames(tab, 10); // upright, it runs
      const { artScale } = await state(tab);
      const since = await read(tab, 'performance.now()');
      await tab.page.setViewportSize({ width: 915, height: 412 });
      await until(tab, hint, 'the hint to turn the phone', 5000);
      await new Promise(r => setTimeout(r, 200)); // a frame on its way when it turned
      assert.equal(await framesInASecond(tab), 0, 'the level ran on sideways');
      // The hint covers the game: its art is not made anew for a screen it is not drawn on.
      assert.equal((await state(tab)).artScale, artScale, 'the art was made anew for the sideways screen');
      await tab.page.setViewportSize({ width: 412, height: 915 });
      await until(tab, `!(${hint})`, 'the hint to go', 5000);
      await frames(tab, 30); // and upright again, it goes on
      assert.equal((await state(tab)).artScale, artScale, 'the art was made anew for the same scale');
      const longest = await longestTask(tab, since);
      console.log(`# turning the phone sideways and back: ${longest.ms ? `longest task ${longest.ms} ms` : 'no long task'}`);
      // The finger still lands where the game draws (SDL was not told of the strip).
      await playChain(tab);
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
      const idle = tab => until(tab, '(s => !s.syncing)(window.kivaro.state())', 'the save to be stored');
      // Tab A waits on the title menu with the save it read at its start.
      const a = tab;
      await until(a, "window.kivaro.state().scene === 'menu'", 'the title in the first tab');
      assert.doesNotMatch(await stored(a), /estrellas_nivel_1=/);
      // Tab B passes level 1 by itself and stores it.
      const b = await openTab(context, errors);
      // An automated run plays on the player's save only for the page's own tests (a link
      // cannot run a script before the page's).
      await b.page.addInitScript(() => { window.kivaroTestSave = true; });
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

    await t.test('the page is installable, with its manifest and icons, and asks to keep its storage', async () => {
      await until(tab, 'navigator.serviceWorker.controller', 'the offline worker to take the page', 20000);
      const { installabilityErrors } = await tab.cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const { errors: manifestErrors } = await tab.cdp.send('Page.getAppManifest');
      assert.deepEqual(manifestErrors, []);
      const manifest = await read(tab, "fetch('manifest.webmanifest').then(r => r.json())");
      assert.deepEqual([manifest.orientation, manifest.display, manifest.start_url], ['portrait', 'fullscreen', './']);
      const icons = await read(tab, `Promise.all(${JSON.stringify(manifest.icons)}
        .map(i => new Promise(ok => { const im = new Image(); im.onload = () => ok([i.sizes, i.purpose, im.naturalWidth + 'x' + im.naturalHeight]);
                                      im.onerror = () => ok([i.sizes, i.purpose, 'broken']); im.src = i.src; })))`);
      for (const [sizes, , got] of icons) assert.equal(got, sizes);
      assert.deepEqual([...new Set(icons.map(i => i[1]))].sort(), ['any', 'maskable']);
      assert.ok(icons.some(i => i[0] === '512x512' && i[1] === 'maskable'));
      assert.notEqual((await state(tab)).persisted, null, 'the page never asked to keep its storage');
      // Kept offline: every file of the site but the worker itself (the browser keeps that), and the page's own address.
      const cached = await read(tab, `caches.open('kivaro-' + window.kivaro.state().build).then(c => c.keys())
        .then(keys => keys.map(r => new URL(r.url).pathname.slice(1)).sort())`);
      assert.deepEqual(cached, ['', ...(await readdir(site)).filter(f => f !== 'sw.js')].sort());
    });

    await t.test('sharing writes the real link on the clipboard, or hands it to the share sheet, and says Copied only when it was', async () => {
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url.replace(/\/$/, '') });
      const cases = [
        { how: 'the clipboard', setup: 'navigator.share = undefined', notice: /^Copied to the clipboard: Play this game at /, said: 'copied' },
        { how: 'a refused clipboard', setup: `navigator.share = undefined;
            navigator.clipboard.writeText = () => Promise.reject(new DOMException('no', 'NotAllowedError'))`,
          notice: /^Could not reach the clipboard$/, said: 'refused: NotAllowedError' },
        { how: 'the share sheet', setup: 'navigator.share = d => { window.sharedText = d.text; return Promise.resolve(); }',
          notice: /^$/, said: 'shared' },
      ];
      for (const c of cases) {
        await tab.page.goto(url);
        await started(tab);
        await until(tab, "window.kivaro.state().scene === 'menu'", 'the title');
        await read(tab, `${c.setup}; navigator.clipboard.writeText('nothing yet').catch(() => {}); true`);
        await press(tab, 'compartir', 'window.kivaro.state().shared.length > 0', `the share (${c.how})`);
        assert.equal((await state(tab)).shared[0], c.said, c.how);
        await frames(tab, 2);
        assert.match(await read(tab, 'window.kivaro.notice()'), c.notice, c.how);
        const link = `Play this game at ${url}`;
        if (c.said === 'copied') {
          assert.equal(await read(tab, 'navigator.clipboard.readText()'), link);
          assert.equal(await read(tab, 'window.kivaro.notice()'), `Copied to the clipboard: ${link}`);
        }
        if (c.said === 'shared') assert.equal(await read(tab, 'window.sharedText'), link);
      }
    });

    await t.test('a link that automates the game leaves the stored save as it was', async () => {
      const before = await stored(tab);
      assert.match(before, /eula\s*=\s*1/);
      await tab.page.goto(`${url}?seed=5`);
      assert.equal((await started(tab)).save, 'browser', 'a seed alone is a player\'s own run');
      for (const query of ['scene=room_pantalla_final', 'level=1', 'autoplay', 'script=/data/settings.ini',
                           'seed=3&scene=room1', 'frames=50', 'autoplay-replay&level=2']) {
        const bad = await openTab(context, errors);
        await bad.page.goto(`${url}?${query}`);
        await until(bad, 'window.kivaro && (window.kivaro.state().firstFrameMs !== null || window.kivaro.state().fault)', query, 30000);
        assert.equal((await state(bad)).save, 'memory', query);
        try {
          for (let i = 0; i < 3; i++) { // taps in the middle of the screen, whatever it shows
            const p = await read(bad, 'window.kivaro.toPage(256, 455)');
            await bad.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
            await new Promise(r => setTimeout(r, 100));
            await bad.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
            await new Promise(r => setTimeout(r, 400));
          }
        } finally {
          await bad.page.close();
        }
        assert.equal(await stored(tab), before, query);
      }
    });

    await t.test('a run that ends while a finger is down closes its sound without a fault', async () => {
      // A touch begun outside a gesture's end once asked the sound to resume, and the run's
      // end closed the sound under that request, an error on the page.
      const run = await openTab(context, errors);
      try {
        await run.page.goto(`${url}?frames=200`);
        await started(run);
        const p = await read(run, 'window.kivaro.toPage(256, 455)');
        await run.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
        await until(run, 'window.kivaro.state().ended', 'the run to end', 20000);
        await run.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await new Promise(r => setTimeout(r, 300));
      } finally {
        await run.page.close();
      }
      assert.deepEqual(errors, []);
    });

    await t.test('a browser that refuses its storage lets the game play, and the player is told', async () => {
      const refused = await openTab(context, errors);
      await refused.page.addInitScript(() => {
        IDBFactory.prototype.open = function () {
          throw new DOMException('access to the Indexed Database API is denied in this context.', 'SecurityError');
        };
      });
      await refused.page.goto(url);
      await started(refused);
      const notice = await until(refused, 'window.kivaro.notice()', 'the notice', 5000);
      assert.match(notice, /^Progress is not being saved: .*SecurityError/);
      await until(refused, "window.kivaro.state().scene === 'menu'", 'the title');
      await refused.page.close();
    });

    await t.test('a page with a bad option shows the fault, not the start for ever', async () => {
      for (const [query, fault] of [['scene=nowhere', /no scene 'nowhere'/], ['level=0', /--level takes a level from 1 to 100/],
                                    ['seed=abc', /--seed/]]) {
        const bad = await openTab(context, errors);
        await bad.page.goto(`${url}?${query}`);
        assert.match(await until(bad, 'window.kivaro && window.kivaro.state().fault', `the fault of ${query}`), fault);
        await new Promise(r => setTimeout(r, 300)); // the runtime's last status comes after main()
        assert.match(await read(bad, "document.getElementById('note').textContent"), /cannot start/, query);
        await bad.page.close();
      }
    });

    await t.test('with the network gone, a reload starts the game and plays a chain', async () => {
      server.down = true;
      await context.setOffline(true);
      try {
        await openLevel1(tab, url);
        await playChain(tab);
      } finally {
        server.down = false;
        await context.setOffline(false);
      }
    });

    await t.test('a new build replaces the kept one at the next start, never in the middle of a run', async () => {
      const old = (await state(tab)).build;
      assert.match(old, /^[0-9a-f]{16}$/);
      const next = 'f'.repeat(16) === old ? 'e'.repeat(16) : 'f'.repeat(16);
      for (const f of ['index.html', 'sw.js'])
        server.replaced.set(`/${f}`, Buffer.from((await readFile(join(site, f), 'utf8')).replaceAll(old, next)));
      try {
        await tab.page.goto(url);
        assert.equal((await started(tab)).build, old, 'the page changed build as it started');
        await until(tab, `window.kivaro.state().nextBuild === '${next}'`, 'the new build to be fetched in the background', 20000);
        await frames(tab, 30);
        assert.equal((await state(tab)).build, old, 'the running page changed build');
        await tab.page.goto(url);
        await until(tab, `window.kivaro && window.kivaro.state().build === '${next}' && window.kivaro.state().firstFrameMs !== null`,
                    'the new build at the next start', 30000);
        assert.deepEqual((await read(tab, 'caches.keys()')).sort(), [`kivaro-${next}`, 'kivaro-current'].sort());
        server.down = true; // and it is the one kept offline
        await tab.page.reload();
        assert.equal((await started(tab)).build, next);
      } finally {
        server.down = false;
        server.replaced.clear();
      }
    });

    await t.test('a download that fails says so, and the button fetches it again', async () => {
      const other = await serve(site); // another origin: no worker, no cache
      other.resets.set('/index.data', 1);
      const fresh = await openTab(context, errors);
      try {
        await fresh.page.goto(`http://127.0.0.1:${other.address().port}/`);
        const fault = await until(fresh, 'window.kivaro && window.kivaro.state().loadFault', 'the download\'s fault');
        assert.match(fault, /^index\.data: the connection failed/);
        assert.match(await read(fresh, "document.getElementById('note').textContent"), /could not be downloaded/);
        const b = await read(fresh, "(r => ({ x: r.left + r.width / 2, y: r.top + r.height / 2 }))(document.getElementById('retry').getBoundingClientRect())");
        await fresh.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: b.x, y: b.y, id: 1 }] });
        await fresh.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        const s = await started(fresh);
        const sizes = await Promise.all(['index.js', 'index.wasm', 'index.data'].map(f => readFile(join(site, f)).then(b => b.length)));
        assert.equal(s.total, sizes.reduce((a, b) => a + b), 'the bar does not count every byte');
        assert.equal(s.loaded, s.total);
      } finally {
        await fresh.page.close();
        other.close();
      }
    });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
});

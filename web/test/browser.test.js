// The browser build played in Debian's Chromium, as a player plays it: real
// clicks, taps and typing on the canvas, a reload, a phone's screen, and a
// start with the server gone.
//
//   node --test browser.test.js   (LIFESIM_WEB_SITE: the built site; LIFESIM_SCREENS: where pictures go)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startServer, launch, field, where, waitForField, firstFrame, frames } = require('./page.js');

const SITE = process.env.LIFESIM_WEB_SITE || path.join(__dirname, '../../build-web/site');
const SCREENS = process.env.LIFESIM_SCREENS || path.join(__dirname, '../../docs/screens/web');

let server, browser;
before(async () => {
  fs.mkdirSync(SCREENS, { recursive: true });
  server = await startServer(SITE);
  browser = await launch(fs.mkdtempSync(path.join(os.tmpdir(), 'lifesim-chromium-')));
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

// A page of its own (its own storage and service worker), with every
// console error and uncaught exception gathered.
async function openPage(viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setViewport(viewport);
  await page.goto(server.address, { waitUntil: 'load' });
  await firstFrame(page);
  return { page, context, errors };
}

// A real click (or a tap) in the middle of a visible button or element.
async function press(page, what, touch) {
  let r = await where(page, what);
  for (let i = 0; !r && i < 120; ++i) {
    await frames(page, 1);
    r = await where(page, what);
  }
  assert.ok(r, `${what} is not on the screen`);
  const x = r.x + r.w / 2, y = r.y + r.h / 2;
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

// Creates a character through the screen: name, portrait, proceed, the tutorial's three pages.
async function createCharacter(page, name, touch) {
  assert.equal(await field(page, 'GameManager.currentPanel'), 'playerInfoPanel');
  await press(page, 'nameText', touch);
  // What an input method gives (Chinese, an emoji) reaches the game through
  // the page's text input, which the press has given the focus.
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'typing');
  // A phone's keyboard gives text as an input method does, with no key events.
  if (touch) await page.keyboard.sendCharacter(name);
  else await page.keyboard.type(name);
  await press(page, 'GameManager.OnClickChooseAvatar 2', touch);
  await press(page, 'GameManager.OnClickProceed', touch);
  await waitForField(page, 'GameManager.currentPanel', 'mainPanel');
  for (let i = 0; i < 3; ++i) {
    await press(page, 'Tutorial.OnClick', touch);
    await frames(page, 2);
  }
  assert.equal(await field(page, 'GameManager.dataNew.player.name'), name);
}

async function openJobs(page, touch) {
  await press(page, 'GameManager.OnClickJobs', touch);
  await waitForField(page, 'GameManager.currentPanel', 'jobsPanel');
  await press(page, 'JobsPanelScript.OnClickJobs', touch);
  await frames(page, 2);
}

// Works the first job once; the cash it ended with.
async function work(page, touch) {
  const before = await field(page, 'GameManager.dataNew.player.days');
  await press(page, 'JobsPanelScript.OnClickJob1', touch);
  await waitForField(page, 'GameManager.dataNew.player.days', (d) => d !== before);
  return { days: await field(page, 'GameManager.dataNew.player.days'), cash: await field(page, 'GameManager.dataNew.cash') };
}

test('a life made with clicks and typing survives reloads, even one right after a press', async () => {
  const { page, context, errors } = await openPage({ width: 540, height: 960 });
  assert.equal(await page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext)), false, 'no sound before a gesture');
  await createCharacter(page, 'Ada');
  // The first press's click opened the sound, and the browser let it play.
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
  await openJobs(page);
  const first = await work(page);
  await page.screenshot({ path: path.join(SCREENS, 'web-desktop.png') });

  // Two presses, the second while the first one's copy may still be under
  // way, then the page reloaded at once.
  await work(page);
  const last = await work(page);
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  assert.equal(await field(page, 'GameManager.dataNew.player.name'), 'Ada');
  assert.equal(await field(page, 'GameManager.dataNew.player.days'), last.days);
  assert.equal(await field(page, 'GameManager.dataNew.cash'), last.cash);
  assert.equal(await field(page, 'GameManager.currentPanel'), 'mainPanel');

  // A second tab of the same browser does not play the same life beside the first.
  const second = await context.newPage();
  await second.goto(server.address, { waitUntil: 'load' });
  await second.waitForFunction(() => /already open in another tab/.test(document.getElementById('status').textContent));
  assert.equal(await second.evaluate(() => window.lifesimFirstFrameAt), undefined);
  await second.close();

  // The tab closed right after a press: the next one has it.
  await openJobs(page);
  const closed = await work(page);
  await page.close();
  const next = await context.newPage();
  await next.setViewport({ width: 540, height: 960 });
  await next.goto(server.address, { waitUntil: 'load' });
  await firstFrame(next);
  assert.equal(await field(next, 'GameManager.dataNew.player.days'), closed.days);
  assert.deepEqual(errors, []);
  await context.close();
});

test('on a phone the canvas fills the screen at its pixel ratio and turns with it, its keyboard types the name and a tap presses once', async () => {
  const { page, context, errors } = await openPage({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const canvas = await page.$eval('canvas', (c) => ({ w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight }));
  assert.deepEqual(canvas, { w: 1170, h: 2532, cw: 390, ch: 844 });

  await press(page, 'nameText', true);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'typing');
  await createCharacter(page, 'Bo', true);
  await openJobs(page, true);
  const before = await field(page, 'GameManager.dataNew.player.days');
  const after = await work(page, true);
  // One tap, one working day: the browser's mouse copy of the touch is not a second press.
  await frames(page, 3);
  assert.equal(await field(page, 'GameManager.dataNew.player.days'), after.days);
  assert.equal(after.days, before + 1);
  await page.screenshot({ path: path.join(SCREENS, 'web-phone.png') });

  // Turned on its side, the canvas follows, and the game is still there to tap.
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.waitForFunction(() => document.querySelector('canvas').width === 2532);
  assert.deepEqual(await page.$eval('canvas', (c) => [c.width, c.height]), [2532, 1170]);
  await work(page, true);
  assert.equal(await field(page, 'GameManager.dataNew.player.days'), before + 2);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a name in Chinese and with an emoji, which the page\'s fonts lack, is drawn by the browser\'s own fonts', async () => {
  const { page, context, errors } = await openPage({ width: 540, height: 960 });
  await createCharacter(page, '王小明 🎉');
  await frames(page, 2);
  // The run the page's fonts lack went to the browser, and came back with
  // ink in it: glyphs, not an empty surface.
  const drawn = await page.evaluate(() => Module.lifesimOwnFontTexts || []);
  const run = drawn.find((d) => d.text.includes('王小明') && d.text.includes('🎉'));
  assert.ok(run, `the name was not drawn by the browser's fonts: ${JSON.stringify(drawn)}`);
  assert.ok(run.ink > 50, `the browser drew ${run.ink} pixels of ink for "${run.text}"`);
  assert.ok(drawn.every((d) => !/[A-Za-z]/.test(d.text)), 'the game\'s own fonts draw Latin');
  await page.screenshot({ path: path.join(SCREENS, 'web-cjk-name.png') });
  assert.deepEqual(errors, []);
  await context.close();
});

test('an address opens in a new tab from the click, and a share without a share sheet is copied', async () => {
  const { page, context, errors } = await openPage({ width: 540, height: 960 });
  await context.overridePermissions(server.address.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await createCharacter(page, 'Cy');
  await press(page, 'GameManager.OnClickSettings');
  await waitForField(page, 'GameManager.currentPanel', 'settingsPanel');
  const tab = new Promise((resolve) => context.once('targetcreated', resolve));
  await press(page, 'SettingsPanelScript.OnClickRate');
  const target = await tab;
  assert.equal(target.url(), 'https://play.google.com/store/apps/details?id=org.lifesim.game');
  const tabPage = await target.page();
  if (tabPage) await tabPage.close();
  await page.bringToFront();

  // Chromium on Linux has no share sheet: the chooser comes, and its first choice copies.
  assert.equal(await page.evaluate(() => typeof navigator.share), 'undefined');
  await press(page, 'ShareAndRate.OnAndroidTextSharingClick');
  await press(page, 'chrome.share 0');
  await page.waitForFunction(async () => (await navigator.clipboard.readText()).length > 0);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
    'https://play.google.com/store/apps/details?id=org.lifesim.game');
  assert.deepEqual(errors.filter((e) => !/ERR_NAME_NOT_RESOLVED/.test(e)), []);
  await context.close();
});

test('where the browser has a share sheet, a share goes to it', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    window.shared = [];
    navigator.share = (data) => { window.shared.push(data); return Promise.resolve(); };
  });
  await page.setViewport({ width: 540, height: 960 });
  await page.goto(server.address, { waitUntil: 'load' });
  await firstFrame(page);
  await createCharacter(page, 'Di');
  await press(page, 'GameManager.OnClickSettings');
  await waitForField(page, 'GameManager.currentPanel', 'settingsPanel');
  await press(page, 'ShareAndRate.OnAndroidTextSharingClick');
  await page.waitForFunction(() => window.shared.length > 0);
  assert.deepEqual(await page.evaluate(() => window.shared),
    [{ title: 'lifesim', text: 'https://play.google.com/store/apps/details?id=org.lifesim.game' }]);
  assert.equal(await where(page, 'chrome.share 0'), null, 'no chooser of the game\'s own');
  await context.close();
});

test('the game speaks the language the browser asks for', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['de-DE', 'de', 'en'] });
  });
  await page.setViewport({ width: 540, height: 960 });
  await page.goto(server.address, { waitUntil: 'load' });
  await firstFrame(page);
  await createCharacter(page, 'Eva');
  await press(page, 'GameManager.OnClickSettings');
  await waitForField(page, 'GameManager.currentPanel', 'settingsPanel');
  assert.equal((await where(page, 'languageButton')).text, 'Sprache: System');
  await context.close();
});

// A browser offers to install the game with icons of 192 and 512 pixels:
// each icon the manifest names is served at the size it says.
test('the manifest names icons for a home screen, each at its size', async () => {
  const { page, context, errors } = await openPage({ width: 540, height: 960 });
  const icons = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const manifest = await (await fetch(link.href)).json();
    return Promise.all(manifest.icons.map((icon) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve({ sizes: icon.sizes, type: icon.type, got: `${image.naturalWidth}x${image.naturalHeight}` });
      image.onerror = () => resolve({ sizes: icon.sizes, type: icon.type, got: 'missing' });
      image.src = new URL(icon.src, link.href).href;
    })));
  });
  for (const icon of icons) assert.equal(icon.got, icon.sizes, `the ${icon.sizes} icon`);
  const sizes = icons.filter((icon) => icon.type === 'image/png').map((icon) => icon.sizes);
  for (const size of ['192x192', '512x512']) assert.ok(sizes.includes(size), `a ${size} icon among ${sizes.join(', ')}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('once loaded, the game starts with the server gone', async () => {
  const { page, context, errors } = await openPage({ width: 540, height: 960 });
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.ready;
    return !!r.active && r.active.state === 'activated';
  });
  server.stop();
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  assert.equal(await field(page, 'GameManager.currentPanel'), 'playerInfoPanel');
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the page is served by the worker');
  assert.deepEqual(errors, []);
  await context.close();
});

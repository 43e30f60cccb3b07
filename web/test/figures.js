// The browser build's figures beside the smallest SDL program's, in one run:
// the download compressed as a host would send it, the time from navigation
// to the first frame presented in headless Chromium (the game's icon while
// it starts) and to the game's own screen, and the memory after it. With
// LIFESIM_WEB_TRACE=1, one more cold start of the game is traced, and the
// wasm functions the browser compiles on its way to the game's own screen
// are listed (named from OUT/game/lifesim.js.symbols).
//
//   node figures.js OUT     (OUT/site: the game; OUT/minimal: the smallest program)
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { startServer, launch, firstFrame } = require('./page.js');
const compiles = require('./compiles.js');

const OUT = process.argv[2] || path.join(__dirname, '../../build-web');
const RUNS = Number(process.env.LIFESIM_WEB_RUNS || 5);
const TRACE = process.env.LIFESIM_WEB_TRACE === '1';
const MiB = 1024 * 1024;

// What the page fetches to show its first frame, compressed with gzip and brotli.
function download(folder) {
  let raw = 0, gzip = 0, brotli = 0;
  for (const name of fs.readdirSync(folder)) {
    const bytes = fs.readFileSync(path.join(folder, name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return { raw, gzip, brotli };
}

// One cold start in a context of its own: the first frame's time after
// navigation, then how far the wasm memory is used (its data, stack and
// the heap's top) and the JavaScript heap.
async function start(browser, address) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960 });
  await page.goto(address, { waitUntil: 'load' });
  await firstFrame(page);
  const [firstFrameMs, shownMs, stamps] = await page.evaluate(() => [window.lifesimFirstFrameAt, window.lifesimShownAt,
    performance.getEntriesByType('mark').filter((m) => m.name.startsWith('lifesim ')).map((m) => [m.name.slice(8), m.startTime])]);
  await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
  const wasm = await page.evaluate(() => Module._lifesim_memory_top());
  const metrics = await page.metrics();
  // Started again: what a returning player waits, the files and the compiled code kept.
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  const [againMs, againShownMs] = await page.evaluate(() => [window.lifesimFirstFrameAt, window.lifesimShownAt]);
  await context.close();
  return { firstFrameMs, shownMs, againMs, againShownMs, wasm, js: metrics.JSHeapUsedSize, stamps };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const spread = (values) => `${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)}`;

(async () => {
  const game = await startServer(path.join(OUT, 'site'));
  const minimal = await startServer(path.join(OUT, 'minimal'));
  const browser = await launch(fs.mkdtempSync(path.join(os.tmpdir(), 'lifesim-figures-')));
  const runs = { game: [], minimal: [] };
  let compiled = null;
  try {
    // Taken in turn, so that whatever else the machine does falls on both alike.
    for (let i = 0; i < RUNS; ++i) {
      runs.minimal.push(await start(browser, minimal.address));
      runs.game.push(await start(browser, game.address));
    }
    if (TRACE) {
      compiled = compiles.compiledBeforeTheScreen(await compiles.tracedStart(browser, game.address),
        compiles.functionSizes(path.join(OUT, 'site', 'lifesim.wasm')),
        compiles.functionNames(path.join(OUT, 'game', 'lifesim.js.symbols')));
    }
  } finally {
    await browser.close();
    game.stop();
    minimal.stop();
  }
  const sizes = { game: download(path.join(OUT, 'site')), minimal: download(path.join(OUT, 'minimal')) };
  const row = (name) => {
    const r = runs[name], s = sizes[name];
    const m = (key) => median(r.map((x) => x[key]));
    return { name, raw: s.raw, gzip: s.gzip, brotli: s.brotli, firstFrameMs: m('firstFrameMs'), shownMs: m('shownMs'),
      againMs: m('againMs'), againShownMs: m('againShownMs'),
      wasm: median(r.map((x) => x.wasm)), js: median(r.map((x) => x.js)) };
  };
  const g = row('game'), m = row('minimal');
  const f = (bytes) => (bytes / MiB).toFixed(2) + ' MiB';
  console.log(`web figures (median of ${RUNS} cold starts each, taken in turn)`);
  const ms = (a, b) => `${a.toFixed(0)}/${b.toFixed(0)} ms`.padStart(14);
  console.log('                    download raw   gzip -9     brotli   first frame/shown   again   wasm in use   JS heap');
  for (const r of [g, m]) {
    console.log(`${r.name.padEnd(18)}  ${f(r.raw).padStart(12)} ${f(r.gzip).padStart(10)} ${f(r.brotli).padStart(10)}` +
      `  ${ms(r.firstFrameMs, r.shownMs)} ${ms(r.againMs, r.againShownMs)}` +
      ` ${f(r.wasm).padStart(12)} ${f(r.js).padStart(10)}`);
  }
  const frameRatio = g.firstFrameMs / m.firstFrameMs;
  console.log(`first frame: ${frameRatio.toFixed(2)}x the minimal program's (target 2x or less); ` +
    `started again ${(g.againMs / m.againMs).toFixed(2)}x`);
  console.log(`the game's own screen: ${(g.shownMs / m.shownMs).toFixed(2)}x the minimal program's first frame; ` +
    `started again ${(g.againShownMs / m.againShownMs).toFixed(2)}x`);
  const over = (name, key) => spread(runs[name].map((x) => x[key]));
  console.log(`spread over the cold starts (fastest-slowest): the game's first frame ${over('game', 'firstFrameMs')} ms, ` +
    `own screen ${over('game', 'shownMs')} ms; the minimal program's first frame ${over('minimal', 'firstFrameMs')} ms`);
  // The page's and the game's own marks of a cold start, in the order they come.
  const stamps = new Map();
  for (const r of runs.game) for (const [what, at] of r.stamps) stamps.set(what, [...(stamps.get(what) || []), at]);
  const moments = [...stamps].map(([what, ats]) => [what, median(ats)]).sort((a, b) => a[1] - b[1]);
  console.log('where the game\'s cold start goes (ms after navigation): ' +
    moments.map(([what, at]) => `${what} ${at.toFixed(0)}`).join(', '));
  if (compiled) console.log(compiles.report(compiled));
  console.log(`download: ${f(g.gzip)} gzip, ${f(g.brotli)} brotli (target 3 MB or less)`);
  console.log(`memory: ${((g.wasm + g.js) / (m.wasm + m.js)).toFixed(2)}x the minimal program's (wasm memory in use and JS heap)`);
  fs.writeFileSync(path.join(OUT, 'figures.json'), JSON.stringify({ runs: RUNS, game: g, minimal: m, frameRatio, moments, compiled }, null, 2));
  if (g.gzip > 3e6) {
    console.error('web figures: the compressed download is over 3 MB');
    process.exit(1);
  }
})().catch((e) => { console.error(e); process.exit(1); });

// What the browser compiles on the way to the game's own screen: the wasm
// functions it compiles as each is first called, by the moment of the start
// they fall in, and the largest, from one cold start traced with
// Chromium's wasm category. The browser compiles a function only once it
// runs, so the list is also what the start calls.
'use strict';
const fs = require('node:fs');
const { firstFrame } = require('./page.js');

// The size of each function's code by its index, imported functions
// counted first as the browser counts them.
function functionSizes(wasm) {
  const b = fs.readFileSync(wasm);
  let at = 8;
  const leb = () => {
    let value = 0, shift = 0, byte;
    do {
      byte = b[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  const skip = () => { const n = leb(); at += n; };
  const limits = () => {
    const flags = leb();
    leb();
    if (flags & 1) leb();
  };
  let imported = 0;
  const sizes = new Map();
  while (at < b.length) {
    const id = b[at++];
    const size = leb();
    const end = at + size;
    if (id === 2) {
      for (let n = leb(); n > 0; --n) {
        skip(); skip();  // the module's and the import's names
        const kind = b[at++];
        if (kind === 0) { leb(); ++imported; }
        else if (kind === 1) { at++; limits(); }
        else if (kind === 2) limits();
        else at += 2;  // a global: its type and whether it changes
      }
    } else if (id === 10) {
      for (let i = 0, n = leb(); i < n; ++i) {
        const bytes = leb();
        sizes.set(imported + i, bytes);
        at += bytes;
      }
    }
    at = end;
  }
  return sizes;
}

// The functions' names from the linker's symbol map ("index:name", with
// characters a name cannot hold written as \hex), when the build left one.
function functionNames(symbols) {
  const names = new Map();
  if (!symbols || !fs.existsSync(symbols)) return names;
  for (const line of fs.readFileSync(symbols, 'utf8').split('\n')) {
    const colon = line.indexOf(':');
    if (colon > 0) {
      names.set(Number(line.slice(0, colon)),
        line.slice(colon + 1).replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16))));
    }
  }
  return names;
}

// One cold start of the game at `address`, traced.
async function tracedStart(browser, address) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 540, height: 960 });
    await page.tracing.start({ categories: ['v8.wasm', 'blink.user_timing'] });
    await page.goto(address, { waitUntil: 'load' });
    await firstFrame(page);
    return JSON.parse(Buffer.from(await page.tracing.stop()).toString('utf8')).traceEvents;
  } finally {
    await context.close();
  }
}

// The functions compiled on the page's thread before the game's own screen,
// each in the moment of the start that was the last one marked before it.
function compiledBeforeTheScreen(events, sizes, names) {
  const marks = events.filter((e) => typeof e.name === 'string' && e.name.startsWith('lifesim '))
    .sort((a, b) => a.ts - b.ts);
  const shown = marks.find((m) => m.name === 'lifesim own screen');
  if (!shown) throw new Error('the traced start has no mark of the game\'s own screen');
  const compiled = events.filter((e) => e.name === 'wasm.CompileLazy' && e.pid === shown.pid && e.tid === shown.tid &&
    e.ts < shown.ts && e.args && e.args.func_index !== undefined);
  const phases = new Map();
  const functions = compiled.map((e) => {
    const index = e.args.func_index;
    const after = marks.filter((m) => m.ts <= e.ts).pop();
    const phase = after ? after.name.slice('lifesim '.length) : 'start';
    const f = { index, name: names.get(index) || `function ${index}`, bytes: sizes.get(index) || 0, ms: (e.dur || 0) / 1000 };
    const p = phases.get(phase) || { phase, functions: 0, bytes: 0, ms: 0 };
    p.functions += 1;
    p.bytes += f.bytes;
    p.ms += f.ms;
    phases.set(phase, p);
    return f;
  });
  const sum = (key) => functions.reduce((total, f) => total + f[key], 0);
  return {
    functions: functions.length, bytes: sum('bytes'), ms: sum('ms'), phases: [...phases.values()],
    largest: [...functions].sort((a, b) => b.bytes - a.bytes).slice(0, 12),
  };
}

function report(c) {
  const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
  const lines = [`compiled as first called before the game's own screen (one traced cold start, which tracing slows): ` +
    `${c.functions} functions, ${kib(c.bytes)} of code, ${c.ms.toFixed(0)} ms`];
  lines.push('  after ' + c.phases.map((p) => `${p.phase}: ${p.functions} (${kib(p.bytes)}, ${p.ms.toFixed(1)} ms)`).join('; '));
  lines.push('  the largest: ' + c.largest.map((f) => `${f.name.replace(/\(.*$/, '')} ${f.ms.toFixed(1)} ms (${kib(f.bytes)})`)
    .join(', '));
  return lines.join('\n');
}

module.exports = { functionSizes, functionNames, tracedStart, compiledBeforeTheScreen, report };

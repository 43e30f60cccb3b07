// What the browser tests and the figures share: the site served on this
// machine, Debian's Chromium started headless, and questions to the game.
'use strict';
const { spawn } = require('node:child_process');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

// Serves `site` on a free port of 127.0.0.1; resolves with its address and a stop.
function startServer(site) {
  return new Promise((resolve, reject) => {
    const serve = spawn('/usr/bin/python3', [path.join(__dirname, '../serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    serve.on('error', reject);
    serve.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
    serve.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve({ address: m[0], stop: () => serve.kill() });
    });
  });
}

// Chromium with nothing of its own going on: no network of its own, a new
// empty profile, no sandbox only where it cannot have one (as root).
function launch(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    // No name but this machine's resolves: an address the game opens goes nowhere.
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true,
    protocolTimeout: 60000 });
}

// Waits until the game's own screen is shown (after its first frame, which
// shows its icon while it starts).
async function firstFrame(page) {
  await page.waitForFunction(() => window.lifesimShownAt !== undefined, { timeout: 30000 });
}

const ask = (page, fn, arg) => page.evaluate((fn, arg) => JSON.parse(Module.ccall(fn, 'string', ['string'], [arg])), fn, arg);
const field = (page, name) => ask(page, 'lifesim_field', name);
const where = (page, what) => ask(page, 'lifesim_where', what);

// Lets the page draw `n` frames.
async function frames(page, n) {
  for (let i = 0; i < n; ++i) await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
}

// Waits until a field has a value, or passes a test.
async function waitForField(page, name, want) {
  const ok = typeof want === 'function' ? want : (v) => v === want;
  for (let i = 0; i < 300; ++i) {
    const value = await field(page, name);
    if (ok(value)) return value;
    await frames(page, 1);
  }
  throw new Error(`${name} is ${JSON.stringify(await field(page, name))}, not ${want}`);
}

module.exports = { startServer, launch, firstFrame, field, where, waitForField, frames };

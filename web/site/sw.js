// The game starts offline once it has been loaded: this build's files are
// kept when the worker installs and answered from there, the network asked
// only for what is not kept. A new build is a new version: its worker keeps
// the new files and lets the old ones go.
'use strict';
var VERSION = 'lifesim-@VERSION@';
var FILES = ['./', 'index.html', 'lifesim.js', 'lifesim.wasm', 'lifesim.data', 'manifest.webmanifest', 'icon.png', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(VERSION).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('lifesim-') === 0 && n !== VERSION; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(VERSION).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (kept) { return kept || fetch(request); });
  }));
});

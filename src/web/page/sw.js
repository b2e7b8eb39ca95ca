// The page's service worker: keeps every file of the page in one cache per
// version, taken whole at install, and answers from it, so that a second
// visit and every visit without a network start from the cache. A new
// version installs in the background and waits; the page offers it
// ("UPDATE READY") and it takes over at the next start, never during a
// game. Paths are relative to this script, so the page works from any
// folder of a site.
'use strict';
const VERSION = '@VERSION@';
const FILES = [
@FILES@];
const CACHE = 'vantor-' + VERSION;
const PREFIX = 'vantor-';

self.addEventListener('install', (e) => {
  // cache: 'reload' skips the browser's HTTP cache, so a new version is
  // never assembled from older copies of its files.
  e.waitUntil(caches.open(CACHE).then((c) =>
    c.addAll(FILES.map((f) => new Request(new URL(f, self.registration.scope), { cache: 'reload' })))));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page asks for the waiting version to take over (it reloads itself
// afterwards, outside a game).
self.addEventListener('message', (e) => {
  if (e.data === 'activate') self.skipWaiting();
  if (e.data === 'version' && e.source) e.source.postMessage({ version: VERSION });
});

self.addEventListener('fetch', (e) => {
  const req = e.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin || !url.href.startsWith(self.registration.scope)) return;
  // The page itself, with any query (?test, ?classic), is index.html.
  const path = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  const key = req.mode === 'navigate' || path === '' ? 'index.html' : path;
  e.respondWith(caches.open(CACHE).then((c) => c.match(new URL(key, self.registration.scope).href))
    .then((hit) => hit || fetch(req)));
});

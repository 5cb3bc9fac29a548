// Keeps every file of the build in the browser's cache, so the game starts with the network
// off and runs as an installed app. The build writes the file list and a version made from the
// files' contents into the two lines below; a new build is a new cache, and the old caches of
// this game (named "sumcross-...") are dropped once it has taken over. The players' progress
// lives in IndexedDB, which this worker never touches.
//
// The page registers the worker only after the game has shown, so the files it fetched are in
// the HTTP cache: the game's files carry their hash in their names and are cached as
// immutable, and the rest is revalidated, so filling the cache downloads nothing twice.
const VERSION = '@VERSION@';
const FILES = [/* @FILES@ */];
const CACHE = 'sumcross-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith('sumcross-') && name !== CACHE)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The cached copy first: the query string only carries the game's options ("?level=%2B1"),
// so every page address is the one cached page. (caches.match, not caches.open: opening would
// make an old worker's cache anew after its successor dropped it.)
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.match(request.mode === 'navigate' ? './' : request, { cacheName: CACHE, ignoreSearch: true })
      .then((cached) => cached || fetch(request)));
});

// Keeps every file of the build in the browser's cache, so the game starts with the network
// off and runs as an installed app. The build writes the file list and a version made from the
// files' contents into the two lines below; a new build is a new cache, the old one is dropped.
const VERSION = '@VERSION@';
const FILES = [/* @FILES@ */];
const CACHE = 'sumcross-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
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
// so every page address is the one cached page.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)));
});

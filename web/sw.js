// Keeps the game on the device. Every file of the site is kept in a cache named after the
// build's digest and served from there first, offline too. A new build's worker fetches
// its files into a cache of its own in the background, and takes over when a page that is
// starting asks it to (never in the middle of a game); the old cache goes then.
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'kivaro-' + BUILD;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('kivaro-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', event => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('fetch', event => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  // The page's query is its options: any of them is the same page.
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(req, { ignoreSearch: req.mode === 'navigate' }))
    .then(hit => hit || fetch(req)));
});

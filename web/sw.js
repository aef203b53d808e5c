// Keeps the game on the device. Every file of the site is kept in a cache named after the
// build's digest, and served from there first, offline too. The cache in use is named in
// the record 'current' of the cache 'kivaro-current': the page fetches a new build into a
// cache of its own in the background and switches the record when it next starts, never
// in the middle of a game (see the page's loader).
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'kivaro-' + BUILD;
const POINTER = 'kivaro-current';

function current() {
  return caches.open(POINTER).then(c => c.match('current')).then(r => r ? r.text() : CACHE);
}

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' }))))
    .then(() => caches.open(POINTER))
    .then(p => p.match('current').then(r => r || p.put('current', new Response(CACHE)))));
});

self.addEventListener('activate', event => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', event => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  // The page's query is its options: any of them is the same page.
  event.respondWith(current()
    .then(name => caches.open(name))
    .then(cache => cache.match(req, { ignoreSearch: req.mode === 'navigate' }))
    .then(hit => hit || fetch(req)));
});

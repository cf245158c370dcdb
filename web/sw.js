// The game's service worker: keeps every file of one build in one cache, so
// after the first visit the game starts and plays with no server at all.
// scripts/web-package.py fills in the build's version (a digest of its
// files' content) and the file list; a new build is a new worker, whose
// install fetches the whole list into a fresh cache (all or nothing) and whose
// activation deletes every older cache of the game: one step, never a mix.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const PREFIX = "garden-";
const CACHE = PREFIX + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      // "reload" skips the browser's HTTP cache, which may still hold the
      // previous build's copy of a file.
      await cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" })));
    } catch (error) {
      // A build that cannot be had whole is not installed: the old worker
      // and its cache stay, and the half-filled cache goes.
      await caches.delete(CACHE);
      throw error;
    }
    // The page loads every file at start and never again, so the new build
    // can take over at once; the running page keeps what it has loaded.
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The build's own files come from the cache; the page's start options are
// in its query, so a page address is matched without it. Anything else (the
// reachability probe, other sites) goes to the network untouched.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  let file = url.pathname.slice(scope.pathname.length);
  if (file === "") file = "index.html";
  if (!FILES.includes(file)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(file);
    return hit || fetch(request);
  })());
});

// The page asks which build this worker serves (the tests and the grown-ups'
// notes read it).
self.addEventListener("message", (event) => {
  if (event.data === "version" && event.ports[0]) event.ports[0].postMessage(VERSION);
});

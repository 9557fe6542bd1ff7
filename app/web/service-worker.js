// Offline play: the first visit caches this build's files; later starts are served from the
// cache, network or not. A new build has a new version (StampServiceWorker.cmake writes it):
// the browser installs it beside the running one, it takes over at once, and the next start
// runs the new files.
const VERSION = "@VERSION@";
const CACHE = "vorlix-" + VERSION;
const FILES = [
  "./",
@FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Always checked with the server (a revalidation when the page has just downloaded the
    // file), so an update never stores the previous build's files.
    await cache.addAll(FILES.map((url) => new Request(url, { cache: "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("vorlix-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page with any query (?autoplay) is the same page.
    const cached = await cache.match(request, { ignoreSearch: request.mode === "navigate" });
    if (cached) return cached;
    return fetch(request);
  })());
});

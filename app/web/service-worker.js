// Offline play: the first visit caches the files every start needs; the resource packs join
// the cache when the page first fetches them (or tells the worker it fetched them before the
// worker was in charge), so every location fetched once plays offline. Later starts are served
// from the cache, network or not. A new build has a new version (StampServiceWorker.cmake
// writes it): the browser installs it beside the running one, it takes over at once, and the
// next start runs the new files.
const VERSION = "@VERSION@";
const CACHE = "vorlix-" + VERSION;
const FILES = [
  "./",
@FILES@];
const PACKS = new URL("./packs/", self.location).href;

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

// A pack's answer is kept only when it is whole.
async function keep(cache, request, response) {
  if (response.ok && response.status === 200) await cache.put(request, response.clone());
  return response;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page with any query (?autoplay) is the same page.
    const cached = await cache.match(request, { ignoreSearch: request.mode === "navigate" });
    if (cached) return cached;
    const response = await fetch(request);
    return request.url.startsWith(PACKS) ? keep(cache, request, response) : response;
  })());
});

// The page fetched these packs before this worker controlled it: the copy comes from the
// browser's HTTP cache (a revalidation), not a second download.
self.addEventListener("message", (event) => {
  const urls = event.data && event.data.vorlixPacks;
  if (!Array.isArray(urls)) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const url of urls) {
      const href = new URL(url, self.location).href;
      if (!href.startsWith(PACKS) || (await cache.match(href))) continue;
      try {
        await keep(cache, href, await fetch(href));
      } catch {
        // offline now: the next fetch of the pack keeps it
      }
    }
  })());
});

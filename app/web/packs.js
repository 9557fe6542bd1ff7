// The resource packs after the start (linked in front of the emscripten output with --pre-js;
// WebPacks.cmake makes them): each is packs/NAME.json (its files' places) and packs/NAME.data
// (their bytes), written into the in-memory file system under /resources when it arrives. The
// game asks for a location's pack when the player can reach it (engine/resources/
// ResourcePacks); what the title does not show is fetched as soon as it shows, then in idle time
// the next location to unlock and the remaining idle packs. The service worker keeps every pack
// fetched once, so a pack this browser has had is fetched again at the next start, from that
// copy, before the game starts.
(function () {
  var SIZES = Module["vorlixPackSizes"] || {};
  // Fetched when the page is idle, not when a location asks.
  var IDLE_PACKS = ["adverts"];
  // What the title does not show (the sounds, say): asked for as soon as it shows
  // (ResourcePacks::AFTER_TITLE).
  var AFTER_TITLE = "after-title";
  var REMEMBERED = "vorlix-packs";
  var IDLE_SECONDS = 2;
  var packs = {}; // name -> { state: "fetching" | "ready" | "failed", done, total }

  function remembered() {
    try {
      var list = JSON.parse(localStorage.getItem(REMEMBERED) || "[]");
      return Array.isArray(list) ? list.filter(function (name) { return SIZES.hasOwnProperty(name); }) : [];
    } catch (error) {
      return [];
    }
  }
  function remember(name) {
    try {
      var list = remembered();
      if (list.indexOf(name) < 0) list.push(name);
      localStorage.setItem(REMEMBERED, JSON.stringify(list));
    } catch (error) {
      // storage refused: the pack is fetched again when it is asked for
    }
  }

  // The worker keeps packs it serves; one fetched before it was in charge it is told about.
  function offerToWorker(name) {
    if (!("serviceWorker" in navigator)) return;
    if (navigator.serviceWorker.controller) {
      navigator.serviceWorker.controller.postMessage({ vorlixPacks: ["packs/" + name + ".json", "packs/" + name + ".data"] });
      return;
    }
    navigator.serviceWorker.ready.then(function () {
      var again = function () {
        if (navigator.serviceWorker.controller) offerToWorker(name);
        else setTimeout(again, 500);
      };
      again();
    }).catch(function () {});
  }

  function writeFiles(metadata, bytes) {
    var view = new Uint8Array(bytes);
    metadata.files.forEach(function (file) {
      var name = String(file.filename);
      var folder = name.substring(0, name.lastIndexOf("/"));
      // Only below /resources, where the game reads: a pack names no other place.
      if (name.indexOf("/resources/") !== 0 || name.indexOf("/../") >= 0) throw new Error("a file outside /resources: " + name);
      FS.mkdirTree(folder);
      FS.writeFile(name, view.subarray(file.start, file.end));
    });
  }

  function fetchPack(name) {
    var pack = { state: "fetching", done: 0, total: SIZES[name] || 0 };
    packs[name] = pack;
    var base = "packs/" + encodeURIComponent(name);
    var metadata = fetch(base + ".json").then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      return response.json();
    });
    var bytes = fetch(base + ".data").then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      function read() {
        return reader.read().then(function (step) {
          if (step.done) return;
          chunks.push(step.value);
          pack.done += step.value.byteLength;
          return read();
        });
      }
      return read().then(function () {
        var all = new Uint8Array(pack.done);
        var at = 0;
        chunks.forEach(function (chunk) { all.set(chunk, at); at += chunk.byteLength; });
        return all.buffer;
      });
    });
    pack.settled = Promise.all([metadata, bytes]).then(function (both) {
      if (both[1].byteLength !== both[0].remote_package_size) throw new Error("the pack is cut short");
      writeFiles(both[0], both[1]);
      pack.state = "ready";
      pack.done = pack.total = both[1].byteLength;
      remember(name);
      offerToWorker(name);
      console.log("Packs: " + name + " ready (" + both[1].byteLength + " bytes)");
    }).catch(function (error) {
      pack.state = "failed";
      console.log("Packs: " + name + " could not be fetched (" + (error && error.message ? error.message : error) + ")");
    });
    return pack;
  }

  Module["vorlixPacks"] = {
    // Asks for a pack; a pack that is here, on its way, or not a later pack at all asks nothing.
    request: function (name) {
      if (!SIZES.hasOwnProperty(name)) return;
      var pack = packs[name];
      if (pack && pack.state !== "failed") return;
      if (pack && pack.state === "failed" && navigator.onLine === false) return;
      fetchPack(name);
    },
    // For the game: 2 here, 0 to 1 the part fetched so far, -1 not asked for yet, -2 not to be
    // had now (the fetch failed, or the browser is offline and has no copy).
    status: function (name) {
      if (!SIZES.hasOwnProperty(name)) return 2;
      var pack = packs[name];
      if (!pack) return navigator.onLine === false ? -2 : -1;
      if (pack.state === "ready") return 2;
      if (pack.state === "failed") return -2;
      return pack.total > 0 ? Math.min(pack.done / pack.total, 0.999) : 0;
    },
  };
  // Back online: what failed may be asked for again.
  window.addEventListener("online", function () {
    for (var name in packs) if (packs[name].state === "failed") delete packs[name];
  });

  // Packs this browser has had: fetched again (from the worker's copy) before the game starts,
  // as the player may have chosen one of their locations. One that cannot be had is left out.
  var again = remembered().map(function (name) { return fetchPack(name).settled; });
  if (again.length) {
    Module["preRun"] = Module["preRun"] || [];
    Module["preRun"].push(function () {
      addRunDependency("vorlix-packs");
      Promise.all(again).then(function () { removeRunDependency("vorlix-packs"); });
    });
  }

  // Once the title shows: what it does not show at once, then in idle time the next location to
  // unlock and the idle packs.
  function idle(work) {
    if (typeof requestIdleCallback === "function") requestIdleCallback(work, { timeout: 1000 });
    else setTimeout(work, 0);
  }
  function tick() {
    try {
      // A failed fetch of it is tried again when there is a connection (request says).
      if (SIZES.hasOwnProperty(AFTER_TITLE)) Module["vorlixPacks"].request(AFTER_TITLE);
      var busy = Object.keys(packs).some(function (name) { return packs[name].state === "fetching"; });
      if (!busy) {
        var wanted = UTF8ToString(Module["_vorlix_wanted_pack"]());
        if (wanted) {
          Module["vorlixPacks"].request(wanted);
        } else {
          var rest = IDLE_PACKS.filter(function (name) { return SIZES.hasOwnProperty(name) && !packs[name]; });
          if (rest.length) Module["vorlixPacks"].request(rest[0]);
        }
      }
    } catch (error) {
      // the run is over
    }
    setTimeout(function () { idle(tick); }, IDLE_SECONDS * 1000);
  }
  Module["vorlixAfterTitle"] = Module["vorlixAfterTitle"] || [];
  Module["vorlixAfterTitle"].push(function () {
    if (SIZES.hasOwnProperty(AFTER_TITLE)) Module["vorlixPacks"].request(AFTER_TITLE);
    setTimeout(function () { idle(tick); }, IDLE_SECONDS * 1000);
  });
})();

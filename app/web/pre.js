// The page's side of the game (linked in front of the emscripten output with --pre-js): where
// the game draws, the browser storage behind its data folder, sound after the first touch, and
// the few things the page itself says.
var Module = typeof Module !== "undefined" ? Module : {};

Module["canvas"] = document.getElementById("canvas");
// The game's log lines are plain lines: both streams go to the console as they are.
Module["print"] = function (text) { console.log(text); };
Module["printErr"] = function (text) { console.log(text); };

// A line over the game for a moment; the game itself never shows failures.
Module["vorlixNotice"] = function (text) {
  var notice = document.getElementById("notice");
  if (!notice) return;
  notice.textContent = text;
  notice.classList.add("shown");
  setTimeout(function () { notice.classList.remove("shown"); }, 6000);
};

// The run is over (a script's quit, --frames, or a start that failed: no WebGL2, say).
Module["vorlixExited"] = function (code) {
  document.body.dataset.exitCode = String(code);
  if (code !== 0) Module["vorlixNotice"]("Vorlix stopped (exit code " + code + "); the console says why.");
};

// --- The data folder: an in-memory folder mirrored to IndexedDB ------------------------------
// platform/system/PersistentStorage asks for the mount point and calls sync() after every save.
Module["vorlixStorage"] = {
  mountPoint: "/vorlix-data",
  state: "loading", // then "ready", or "refused" when the browser keeps nothing for this page
  busy: false,
  again: false,
  refuse: function (error) {
    if (this.state === "refused") return;
    this.state = "refused";
    console.log("Storage: the browser keeps no data for this page (" + error + "); progress lasts until the page closes");
    Module["vorlixNotice"]("This window keeps no progress: the game plays, but nothing is saved.");
  },
  // One sync at a time (one IndexedDB transaction each); a save during a sync is synced after it.
  sync: function () {
    var storage = this;
    if (storage.state !== "ready") return;
    if (storage.busy) {
      storage.again = true;
      return;
    }
    storage.busy = true;
    FS.syncfs(false, function (error) {
      storage.busy = false;
      if (error) storage.refuse(error && error.message ? error.message : error);
      if (storage.again) {
        storage.again = false;
        storage.sync();
      }
    });
  },
};

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  var storage = Module["vorlixStorage"];
  FS.mkdir(storage.mountPoint);
  // Without IndexedDB (storage blocked) IDBFS would abort the whole program: plain memory then.
  var idb = typeof window === "object" &&
    (window.indexedDB || window.mozIndexedDB || window.webkitIndexedDB || window.msIndexedDB);
  if (!idb) {
    storage.refuse("no IndexedDB");
    return;
  }
  try {
    FS.mount(IDBFS, {}, storage.mountPoint);
  } catch (error) {
    storage.refuse(error);
    return;
  }
  // The game starts once what was saved before is in the folder.
  addRunDependency("vorlix-storage");
  FS.syncfs(true, function (error) {
    if (error) {
      storage.refuse(error && error.message ? error.message : error);
    } else {
      storage.state = "ready";
    }
    removeRunDependency("vorlix-storage");
  });
  // Ask the browser not to evict the progress under storage pressure; it may say no.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
});

// --- Sound -----------------------------------------------------------------------------------
// Browsers keep audio off until a gesture; Chrome does not count touchstart, where SDL resumes
// it, so the page resumes it when a touch or a click ends. Not while hidden: the game has
// paused the sound then.
(function () {
  function resume() {
    var sdl = Module["SDL2"];
    var context = sdl && sdl.audioContext;
    if (!context || document.hidden || context.state !== "suspended") return;
    var resumed = context.resume();
    if (resumed && resumed.catch) resumed.catch(function () {});
  }
  ["touchend", "pointerup", "mouseup", "keydown", "click"].forEach(function (type) {
    document.addEventListener(type, resume, { capture: true, passive: true });
  });
})();

// --- One touch, no browser gestures ----------------------------------------------------------
// No context menu, long-press callout, pinch or double-tap zoom over the game.
(function () {
  function prevent(event) { event.preventDefault(); }
  document.addEventListener("contextmenu", prevent);
  document.addEventListener("gesturestart", prevent);
  document.addEventListener("dblclick", prevent);
  document.addEventListener("touchmove", function (event) {
    if (event.touches.length > 1 || event.target === Module["canvas"]) event.preventDefault();
  }, { passive: false });
})();

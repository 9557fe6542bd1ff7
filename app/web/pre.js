// The page's side of the game (linked in front of the emscripten output with --pre-js): where
// the game draws, the browser storage behind its data folder, sound after the first touch, and
// the few things the page itself says.
var Module = typeof Module !== "undefined" ? Module : {};

Module["canvas"] = document.getElementById("canvas");
// The game decodes its own pictures and sounds (SDL_image, SDL_mixer) when it needs them; the
// packaged files are not to be decoded by the browser at start-up.
Module["noImageDecoding"] = true;
Module["noAudioDecoding"] = true;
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

// --- Offline -------------------------------------------------------------------------------
// The service worker keeps this build for offline play and installs the next one for the next
// start. It is registered once the game runs, so that its copy of the big files is a
// revalidation of what the page has just downloaded, not a second download.
Module["postRun"] = Module["postRun"] || [];
Module["postRun"].push(function () {
  if (!("serviceWorker" in navigator)) return;
  navigator.serviceWorker.register("service-worker.js").catch(function (error) {
    console.log("Page: no offline copy (" + error + ")");
  });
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

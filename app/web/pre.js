// The page's side of the game (linked in front of the emscripten output with --pre-js): where
// the game draws, where its log goes, offline play, sound after the first touch, and touch
// without browser gestures. Beside it: cards.js (what the page says), storage.js (the data
// folder in IndexedDB) and tabs.js (one game per browser profile).
var Module = typeof Module !== "undefined" ? Module : {};

Module["canvas"] = document.getElementById("canvas");
// The game decodes its own pictures and sounds (SDL_image, SDL_mixer) when it needs them; the
// packaged files are not to be decoded by the browser at start-up.
Module["noImageDecoding"] = true;
Module["noAudioDecoding"] = true;
// The game's log lines are plain lines: both streams go to the console as they are. The last
// few are kept for the card of a run that stops with an error (app/web/cards.js).
Module["print"] = function (text) {
  console.log(text);
  if (Module["vorlixRemember"]) Module["vorlixRemember"](text);
};
Module["printErr"] = Module["print"];

// The run is over (a script's quit, --frames, or a start that failed: no WebGL2, say).
Module["vorlixExited"] = function (code) {
  document.body.dataset.exitCode = String(code);
  if (Module["vorlixTabs"]) Module["vorlixTabs"].ended();
  if (code !== 0 && Module["vorlixStopped"]) Module["vorlixStopped"](code);
};

// --- After the title ------------------------------------------------------------------------
// Work the title does not need waits until it shows (Module.vorlixAfterTitle: packs.js's
// fetches, the service worker), so that nothing competes with the start's bytes and frames.
Module["vorlixAfterTitle"] = Module["vorlixAfterTitle"] || [];
// The game says when the title shows (app/WebMain.cpp), once.
Module["vorlixTitleShown"] = function () {
  if (Module["vorlixTitleShownAt"] !== undefined) return;
  Module["vorlixTitleShownAt"] = performance.now(); // for the benchmarks
  // After the frame that showed it: the title's own frames first.
  setTimeout(function () {
    Module["vorlixAfterTitle"].forEach(function (work) {
      try {
        work();
      } catch (error) {
        console.log("Page: " + error);
      }
    });
  }, 0);
};

// --- Offline -------------------------------------------------------------------------------
// The service worker keeps this build for offline play and installs the next one for the next
// start. It is registered once the title shows: its copy of the big files is then a
// revalidation of what the page has just downloaded, and its install does not compete with
// the start.
Module["vorlixAfterTitle"].push(function () {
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

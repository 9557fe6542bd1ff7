// The page's start-up steps that need the file system (linked after the emscripten output with
// --post-js).

// --- The data folder, once this tab holds the game ------------------------------------------
(function () {
  var storage = Module["vorlixStorage"];
  FS.mkdir(storage.mountPoint);
  // The game starts once what was saved before is in the folder. The folder is filled before
  // the game's start but not before the module's memory exists: the in-memory folder writes
  // through it, and a storage that answered before the code was compiled failed every file
  // (the player's progress then went unread and unsaved). A tab that does not hold the game
  // (another tab plays) does not start it, and so never writes.
  addOnPreRun(function () {
    addRunDependency("vorlix-storage");
    Module["vorlixTabs"].claim(function () {
      storage.start(function () { removeRunDependency("vorlix-storage"); });
    });
  });
  // Leaving or hidden: whatever is not yet written goes out now, while the page still runs.
  window.addEventListener("pagehide", function () { storage.flush(); });
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") storage.flush();
  });
})();

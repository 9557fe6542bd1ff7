// The page's start-up step that needs the file system (linked after the emscripten output with
// --post-js).

// --- The data folder: IndexedDB behind an in-memory folder ------------------------------------
(function () {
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
  // The game starts once what was saved before is in the folder. The folder is filled before
  // the game's start but not before the module's memory exists: the in-memory folder writes
  // through it, and a storage that answered before the code was compiled failed every file
  // (the player's progress then went unread and unsaved).
  addOnPreRun(function () {
    addRunDependency("vorlix-storage");
    FS.syncfs(true, function (error) {
      if (error) {
        storage.refuse(error && error.message ? error.message : error);
      } else {
        storage.state = "ready";
      }
      removeRunDependency("vorlix-storage");
    });
  });
  // Ask the browser not to evict the progress under storage pressure; it may say no.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
})();

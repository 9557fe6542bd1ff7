// The page's start-up steps that need the file system (linked after the emscripten output with
// --post-js, so they run as soon as the script has started its downloads and its compile).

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
})();

// --- Drawing -----------------------------------------------------------------------------------
// Creating the WebGL2 context is the longest step of the start (a quarter of a second with a
// software renderer) and holds the page's thread: it is made now, while the downloads, the
// compile and the storage read go on, with the attributes the game asks for.
(function () {
  var gl = Module["canvas"].getContext("webgl2",
    { alpha: false, depth: true, stencil: false, antialias: false, preserveDrawingBuffer: false });
  if (gl) {
    Module["preinitializedWebGLContext"] = gl;
  } else {
    console.log("Page: this browser gives no WebGL2 context");
    Module["vorlixNotice"]("Vorlix needs a browser with WebGL2.");
  }
})();

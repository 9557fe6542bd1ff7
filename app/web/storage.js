// The data folder: an in-memory folder whose files IndexedDB keeps (linked in front of the
// emscripten output with --pre-js; app/web/post.js mounts it once this tab holds the game).
//
// The records are the ones emscripten's IDBFS reads and writes (database "/vorlix-data", store
// FILE_DATA, one record a file or folder), so earlier saves load as they are. The writing is
// our own: IDBFS's sync first reads the whole store and only then writes, and a page closed in
// between lost the save. Here a save's write is issued in the same moment as the save itself,
// as one transaction that the browser finishes even when the page goes right after.
(function () {
  var STORE = "FILE_DATA";
  // How long the browser's storage may take to open and hand over the records before the game
  // starts without saving.
  var OPEN_TIMEOUT_MS = 4000;
  // Writes that fail in a row before saving is given up for this visit.
  var MAX_FAILURES = 3;

  function describe(error) {
    if (!error) return "unknown error";
    if (error.message) return error.message;
    if (error.name) return error.name;
    if (error.errno !== undefined) return "FS error " + error.errno;
    return String(error);
  }

  function bytesOf(contents) {
    if (contents instanceof Uint8Array) return contents;
    if (ArrayBuffer.isView(contents)) return new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
    if (contents instanceof ArrayBuffer) return new Uint8Array(contents);
    if (Array.isArray(contents)) return new Uint8Array(contents);
    return null;
  }

  function timeOf(timestamp) {
    if (timestamp instanceof Date) return timestamp.getTime();
    if (typeof timestamp === "number" && isFinite(timestamp)) return timestamp;
    return Date.now();
  }

  var storage = {
    mountPoint: "/vorlix-data",
    // "loading", then "ready"; "refused" when the browser keeps nothing for this page,
    // "unanswered" when its storage did not answer in time, "yielded" when another tab plays.
    state: "loading",
    // The browser's answer to navigator.storage.persist(): true, false, or undefined (none yet).
    persisted: undefined,
    // Writes issued, and those not yet committed; a save counts once its write has committed.
    issued: 0,
    pending: 0,
    committed: 0,
    db: null,
    // What the store holds of the folder (path: modification time), as this tab wrote it.
    remote: null,
    // Files written since the last write was issued (two saves in one millisecond share a time).
    dirty: {},
    scheduled: false,
    failures: 0,
    persistAsked: false,
    waiters: [],

    refuse: function (error) {
      if (this.state === "refused") return;
      this.state = "refused";
      console.log("Storage: the browser keeps no data for this page (" + describe(error) + "); progress lasts until the page closes");
      Module["vorlixNotice"]("This window keeps no progress: the game plays, but nothing is saved.");
    },

    // Mounts the folder and fills it from IndexedDB; `done` runs once, when the game may start.
    start: function (done) {
      var self = this;
      var finished = false;
      function finish() {
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        done();
      }
      var idb = typeof window === "object" &&
        (window.indexedDB || window.mozIndexedDB || window.webkitIndexedDB || window.msIndexedDB);
      // Without IndexedDB (storage blocked) IDBFS would abort the whole program: plain memory then.
      if (!idb) {
        self.refuse("no IndexedDB");
        return finish();
      }
      try {
        FS.mount(IDBFS, {}, self.mountPoint);
      } catch (error) {
        self.refuse(error);
        return finish();
      }
      var timer = setTimeout(function () {
        if (finished) return;
        // Whatever comes later is not used: writing now would replace the progress unread.
        self.state = "unanswered";
        console.log("Storage: the browser's storage did not answer within " + OPEN_TIMEOUT_MS / 1000 +
          " s; this visit saves nothing, and the next start tries again");
        Module["vorlixNotice"]("Saving is off for this visit: the browser's storage did not answer. The next start tries again.");
        finish();
      }, OPEN_TIMEOUT_MS);
      IDBFS.getDB(self.mountPoint, function (error, db) {
        if (finished) return;
        if (error) {
          self.refuse(error);
          return finish();
        }
        self.read(db, function (error, records) {
          if (finished) return;
          if (error) {
            self.refuse(error);
            return finish();
          }
          self.db = db;
          self.restore(records);
          self.state = "ready";
          self.queryPersisted();
          finish();
        });
      });
    },

    // Every record, each read on its own: one that cannot be read does not stop the others.
    read: function (db, callback) {
      var transaction;
      try {
        transaction = db.transaction([STORE], "readonly");
      } catch (error) {
        return callback(error);
      }
      var store = transaction.objectStore(STORE);
      var records = [];
      var keys = store.getAllKeys();
      keys.onsuccess = function () {
        keys.result.forEach(function (key) {
          var request = store.get(key);
          request.onsuccess = function () { records.push({ key: key, value: request.result }); };
          request.onerror = function (event) {
            event.preventDefault();
            records.push({ key: key, value: undefined, unreadable: describe(request.error) });
          };
        });
      };
      transaction.oncomplete = function () { callback(null, records); };
      transaction.onabort = function () { callback(transaction.error || "the read was aborted"); };
    },

    // Puts the records into the folder. A file whose folder has no record gets its folder again;
    // a record that cannot be a file or a folder (no contents, no mode, unreadable) is dropped
    // from the store with one line, and everything else is kept.
    restore: function (records) {
      var self = this;
      var prefix = self.mountPoint + "/";
      var dropped = [];
      self.remote = {};
      records.sort(function (a, b) { return String(a.key) < String(b.key) ? -1 : String(a.key) > String(b.key) ? 1 : 0; });
      records.forEach(function (record) {
        var key = record.key;
        // Not a path of this folder: not ours to read or to drop.
        if (typeof key !== "string" || key.indexOf(prefix) !== 0) return;
        var value = record.value;
        var problem = record.unreadable ? "it cannot be read: " + record.unreadable : null;
        var contents = null;
        if (!problem && (!value || typeof value !== "object")) problem = "it is empty";
        if (!problem && typeof value.mode !== "number") problem = "it has no file mode";
        if (!problem && FS.isFile(value.mode)) {
          contents = bytesOf(value.contents);
          if (!contents) problem = "it holds no contents";
        } else if (!problem && !FS.isDir(value.mode)) {
          problem = "it is neither a file nor a folder";
        }
        if (!problem) {
          try {
            var time = timeOf(value.timestamp);
            if (FS.isDir(value.mode)) {
              FS.mkdirTree(key, value.mode);
            } else {
              var folder = PATH.dirname(key);
              if (!FS.analyzePath(folder).exists) {
                console.log("Storage: the record '" + key + "' had no record of its folder; the folder is made again");
                FS.mkdirTree(folder);
              }
              FS.writeFile(key, contents);
            }
            FS.chmod(key, value.mode);
            FS.utime(key, time, time);
            self.remote[key] = time;
          } catch (error) {
            problem = "it cannot be put in the folder (" + describe(error) + ")";
          }
        }
        if (problem) {
          console.log("Storage: dropped the record '" + key + "' because " + problem + "; the other records are kept");
          dropped.push(key);
        }
      });
      if (dropped.length === 0) return;
      try {
        var transaction = self.db.transaction([STORE], "readwrite");
        var store = transaction.objectStore(STORE);
        dropped.forEach(function (key) { store.delete(key); });
      } catch (error) {
        console.log("Storage: the dropped records stay in the store (" + describe(error) + ")");
      }
    },

    // What the folder holds now: path -> {time, folder}.
    localSet: function () {
      var out = {};
      var check = [this.mountPoint];
      while (check.length) {
        var folder = check.pop();
        FS.readdir(folder).forEach(function (name) {
          if (name === "." || name === "..") return;
          var path = PATH.join2(folder, name);
          var stat = FS.stat(path);
          if (FS.isDir(stat.mode)) check.push(path);
          out[path] = timeOf(stat.mtime);
        });
      }
      return out;
    },

    // A file was written whole (platform/system/PersistentStorage), or, without a path, the
    // page asks for everything to be written now (backgrounded, closing). Writes of one step of
    // the game go out together, before the step's task ends.
    sync: function (path) {
      var self = this;
      if (path) self.dirty[path] = true;
      if (!path) return self.flush();
      if (self.scheduled) return;
      self.scheduled = true;
      Promise.resolve().then(function () {
        self.scheduled = false;
        self.flush();
      });
    },

    // Issues one transaction with every change since the last one, at once.
    flush: function () {
      var self = this;
      if (self.state !== "ready" || !self.remote) return;
      if (Module["vorlixTabs"] && !Module["vorlixTabs"].mayWrite()) return;
      var local;
      try {
        local = self.localSet();
      } catch (error) {
        return self.failed(error);
      }
      var puts = [];
      var deletes = [];
      Object.keys(local).forEach(function (path) {
        if (self.remote[path] !== local[path] || self.dirty[path]) puts.push(path);
      });
      Object.keys(self.remote).forEach(function (path) {
        if (!(path in local)) deletes.push(path);
      });
      self.dirty = {};
      if (puts.length === 0 && deletes.length === 0) return self.settle();
      var transaction;
      try {
        transaction = self.db.transaction([STORE], "readwrite", { durability: "strict" });
        var store = transaction.objectStore(STORE);
        // Folders before the files in them; files before the folders they leave.
        puts.sort().forEach(function (path) {
          IDBFS.loadLocalEntry(path, function (error, entry) {
            if (error) throw error;
            store.put(entry, path);
          });
          self.remote[path] = local[path];
        });
        deletes.sort().reverse().forEach(function (path) {
          store.delete(path);
          delete self.remote[path];
        });
      } catch (error) {
        return self.failed(error);
      }
      self.issued += 1;
      self.pending += 1;
      var settled = false;
      transaction.oncomplete = function () {
        if (settled) return;
        settled = true;
        self.pending -= 1;
        self.committed += 1;
        self.failures = 0;
        self.askPersist();
        self.settle();
      };
      transaction.onabort = transaction.onerror = function (event) {
        if (event && event.preventDefault) event.preventDefault();
        if (settled) return;
        settled = true;
        self.pending -= 1;
        self.failed(transaction.error);
      };
      if (transaction.commit) transaction.commit();
    },

    // A write that did not commit: what the store holds is read again and everything that
    // differs is written once more; after a few failures in a row saving stops with a notice.
    failed: function (error) {
      var self = this;
      self.failures += 1;
      console.log("Storage: a save did not reach the browser's storage (" + describe(error) + ")" +
        (self.failures < MAX_FAILURES ? "; trying again" : ""));
      if (self.failures >= MAX_FAILURES) {
        self.refuse(error);
        return self.settle();
      }
      self.remote = null;
      IDBFS.getRemoteSet({ mountpoint: self.mountPoint }, function (readError, remote) {
        if (readError) return self.failed(readError);
        self.remote = {};
        Object.keys(remote.entries).forEach(function (path) {
          self.remote[path] = timeOf(remote.entries[path].timestamp);
        });
        self.flush();
      });
    },

    // True when every save made so far has been committed (or saving is off).
    saved: function () {
      return this.pending === 0 && Object.keys(this.dirty).length === 0 && (this.remote !== null || this.state !== "ready");
    },

    settle: function () {
      if (!this.saved()) return;
      var waiters = this.waiters;
      this.waiters = [];
      waiters.forEach(function (callback) { callback(); });
    },

    // Writes what is left, then stops writing for good: another tab plays now. `done` runs once
    // the last write has committed.
    yieldTo: function (done) {
      var self = this;
      self.flush();
      var wasReady = self.state === "ready";
      if (self.state === "ready" || self.state === "loading") self.state = "yielded";
      var called = false;
      function once() {
        if (called) return;
        called = true;
        if (wasReady) console.log("Storage: the last save has reached the browser's storage; this tab writes no more");
        done();
      }
      self.waiters.push(once);
      self.settle();
      // A write that never completes must not keep the other tab waiting for ever.
      setTimeout(once, OPEN_TIMEOUT_MS);
    },

    // Another tab has taken the game without waiting for this one: not one more write.
    stop: function () {
      if (this.state === "ready" || this.state === "loading") this.state = "yielded";
    },

    // Whether the browser already keeps the data, without asking for anything.
    queryPersisted: function () {
      var self = this;
      if (!navigator.storage || !navigator.storage.persisted) return;
      navigator.storage.persisted().then(function (kept) {
        if (self.persisted === undefined) self.persisted = kept;
      }).catch(function () {});
    },

    // Asked once a visit, after the first save has committed: browsers may otherwise clear a
    // site's IndexedDB under storage pressure. A refusal changes nothing else.
    askPersist: function () {
      var self = this;
      if (self.persistAsked) return;
      self.persistAsked = true;
      if (!navigator.storage || !navigator.storage.persist) {
        console.log("Storage: this browser cannot be asked to keep the data");
        return;
      }
      navigator.storage.persist().then(function (kept) {
        self.persisted = kept;
        console.log("Storage: asked the browser to keep this game's data: " +
          (kept ? "kept by this browser" : "it may clear it under storage pressure"));
      }).catch(function (error) {
        console.log("Storage: asking the browser to keep this game's data failed (" + describe(error) + ")");
      });
    },
  };

  Module["vorlixStorage"] = storage;
})();

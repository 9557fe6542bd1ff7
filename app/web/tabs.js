// One game per browser profile (linked in front of the emscripten output with --pre-js). Tabs,
// windows and an installed app of one site share one IndexedDB: two games writing their own
// copies would erase each other's progress. The tab that holds the lock plays and saves; any
// other shows a card and writes nothing until the player asks to play there, when the holder
// saves, lets go and stops.
//
// The lock is the Web Locks API's, released by the browser when its tab goes; other tabs hear
// "play here" on a BroadcastChannel. Where Web Locks are missing, a record in IndexedDB with a
// heartbeat stands in: a holder that stops beating is taken over.
(function () {
  var LOCK_NAME = "vorlix-game";
  var CHANNEL_NAME = "vorlix-game";
  // Set by "Play here" in a tab that has let go: its next start takes the game back.
  var TAKE_FLAG = "vorlix-play-here";
  // How long a holder has to save and let go before "Play here" takes the lock from it.
  var LET_GO_MS = 3000;
  // The stand-in lock: a beat a second, a holder silent for five is gone.
  var BEAT_MS = 1000;
  var STALE_MS = 5000;
  var FALLBACK_TIMEOUT_MS = 4000;

  var id = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
  var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(CHANNEL_NAME) : null;
  var locks = typeof navigator === "object" && navigator.locks && navigator.locks.request ? navigator.locks : null;

  var tabs = {
    // "asking", "holding", "waiting" (another tab plays; this one never started) or "yielded"
    // (this one played and has let go).
    state: "asking",
    mode: locks ? "web-locks" : "indexeddb",
    release: null,
    lastBeat: 0,

    // Calls `start` once this tab holds the game (at once, or after "Play here").
    claim: function (start) {
      var taking = false;
      try {
        taking = sessionStorage.getItem(TAKE_FLAG) === "1";
        sessionStorage.removeItem(TAKE_FLAG);
      } catch (error) {
        // no session storage: an ordinary start
      }
      if (taking) return this.take(start);
      if (locks) return this.webLock({ ifAvailable: true }, start, true);
      this.fallbackAttempt(false, start, true);
    },

    // Whether this tab may write the data folder now.
    mayWrite: function () {
      if (this.state !== "holding") return false;
      return this.mode === "web-locks" || Date.now() - this.lastBeat < STALE_MS;
    },

    held: function (start) {
      this.state = "holding";
      Module["vorlixCards"].hide();
      start();
    },

    webLock: function (options, start, waitIfTaken) {
      var self = this;
      return locks.request(LOCK_NAME, options, function (lock) {
        if (!lock) {
          if (waitIfTaken) self.wait(start);
          return undefined;
        }
        self.held(start);
        return new Promise(function (release) { self.release = release; });
      }).catch(function (error) {
        // Another tab took the lock without waiting (this one did not let go in time).
        if (error && error.name === "AbortError" && self.state === "holding") self.lost();
      });
    },

    // Another tab plays: a card, and no start until the player asks for one.
    wait: function (start) {
      var self = this;
      self.state = "waiting";
      console.log("Tabs: Vorlix is open in another tab; this one waits and writes nothing");
      Module["vorlixCards"].show({
        title: "Vorlix is open in another tab",
        lines: ["Your progress stays with the tab that is playing.",
          "Play here to move the game to this tab; the other one stops."],
        button: { label: "Play here", onClick: function () { self.take(start); } },
      });
    },

    // "Play here": the holder is asked to save and let go; if it has not in LET_GO_MS, the
    // lock is taken from it.
    take: function (start) {
      var self = this;
      self.state = "asking";
      console.log("Tabs: asking the tab that plays to save and let go");
      if (channel) channel.postMessage({ type: "take", from: id });
      if (!locks) return self.fallbackTake(start);
      var granted = false;
      var controller = typeof AbortController === "function" ? new AbortController() : null;
      var options = controller ? { signal: controller.signal } : {};
      locks.request(LOCK_NAME, options, function () {
        granted = true;
        self.held(start);
        return new Promise(function (release) { self.release = release; });
      }).catch(function (error) {
        if (granted && error && error.name === "AbortError" && self.state === "holding") self.lost();
      });
      setTimeout(function () {
        if (granted) return;
        if (controller) controller.abort();
        console.log("Tabs: the other tab did not let go in " + LET_GO_MS / 1000 + " s; taking the game from it");
        self.webLock({ steal: true }, start, false);
      }, LET_GO_MS);
    },

    // Asked by another tab: save, stop writing, let go, and say where the game went.
    letGo: function () {
      var self = this;
      if (self.state !== "holding") return;
      console.log("Tabs: another tab asked for the game; saving and letting go");
      self.quiet();
      // Still the holder while the last writes go out; then never again.
      Module["vorlixStorage"].yieldTo(function () {
        if (self.mode === "indexeddb") self.fallbackRelease();
        if (self.release) self.release();
        self.release = null;
      });
      self.state = "yielded";
    },

    // The run is over (a script's quit, --frames): it saves no more, so the game is free for
    // another tab once its last save has committed.
    ended: function () {
      var self = this;
      if (self.state !== "holding") return;
      Module["vorlixStorage"].yieldTo(function () {
        if (self.mode === "indexeddb") self.fallbackRelease();
        if (self.release) self.release();
        self.release = null;
      });
      self.state = "ended";
    },

    // The lock was taken without this tab letting go: not one more write.
    lost: function () {
      if (this.state === "yielded") return;
      this.state = "yielded";
      Module["vorlixStorage"].stop();
      console.log("Tabs: another tab took the game; this one writes no more");
      this.quiet();
    },

    // The game stops here (frames, sound) and the card says where it went.
    quiet: function () {
      if (Module["pauseMainLoop"]) {
        try { Module["pauseMainLoop"](); } catch (error) { /* not running yet */ }
      }
      var audio = Module["SDL2"] && Module["SDL2"].audioContext;
      if (audio && audio.suspend) audio.suspend().catch(function () {});
      Module["vorlixCards"].show({
        title: "Playing in another tab",
        lines: ["Vorlix moved to another tab, which keeps your progress now. This tab saves nothing."],
        button: {
          label: "Play here",
          onClick: function () {
            // A fresh start reads what the other tab saved, then takes the game back.
            try { sessionStorage.setItem(TAKE_FLAG, "1"); } catch (error) { /* starts and asks */ }
            location.reload();
          },
        },
      });
    },

    // --- The stand-in lock: a record in IndexedDB with a heartbeat ---------------------------
    fallbackDb: null,
    fallbackOpen: function (callback) {
      var self = this;
      if (self.fallbackDb) return callback(self.fallbackDb);
      var idb = typeof indexedDB === "object" ? indexedDB : null;
      if (!idb) return callback(null);
      var request;
      try {
        request = idb.open("vorlix-tabs", 1);
      } catch (error) {
        return callback(null);
      }
      request.onupgradeneeded = function () { request.result.createObjectStore("holder"); };
      request.onsuccess = function () {
        self.fallbackDb = request.result;
        callback(self.fallbackDb);
      };
      request.onerror = function (event) {
        event.preventDefault();
        callback(null);
      };
    },

    // One look at the record, in one transaction: free, stale or ours (or `force`) is taken.
    fallbackTry: function (force, callback) {
      var self = this;
      self.fallbackOpen(function (db) {
        if (!db) return callback("no database");
        var transaction = db.transaction(["holder"], "readwrite");
        var store = transaction.objectStore("holder");
        var got = false;
        var request = store.get("game");
        request.onsuccess = function () {
          var record = request.result;
          if (force || !record || record.id === id || Date.now() - record.beat > STALE_MS) {
            store.put({ id: id, beat: Date.now() }, "game");
            got = true;
          }
        };
        transaction.oncomplete = function () {
          if (got) self.lastBeat = Date.now();
          callback(null, got);
        };
        transaction.onabort = function () { callback(transaction.error || "aborted"); };
      });
    },

    fallbackAttempt: function (force, start, waitIfTaken) {
      var self = this;
      var answered = false;
      // A database that does not answer: the storage's own time-out says so, and nothing is written.
      var timer = setTimeout(function () {
        if (answered) return;
        answered = true;
        Module["vorlixStorage"].state = "unanswered";
        self.held(start);
      }, FALLBACK_TIMEOUT_MS);
      self.fallbackTry(force, function (error, got) {
        if (answered) return;
        answered = true;
        clearTimeout(timer);
        // No database at all: the storage refuses too, so nothing is written anyway.
        if (error || got) {
          self.held(start);
          if (!error) self.fallbackBeat();
        } else if (waitIfTaken) {
          self.wait(start);
        }
      });
    },

    fallbackTake: function (start) {
      var self = this;
      var until = Date.now() + LET_GO_MS;
      (function again() {
        self.fallbackTry(Date.now() >= until, function (error, got) {
          if (error || got) {
            self.held(start);
            if (!error) self.fallbackBeat();
          } else {
            setTimeout(again, 200);
          }
        });
      })();
    },

    fallbackBeat: function () {
      var self = this;
      var timer = setInterval(function () {
        if (self.state !== "holding") return clearInterval(timer);
        var db = self.fallbackDb;
        var transaction = db.transaction(["holder"], "readwrite");
        var store = transaction.objectStore("holder");
        var ours = true;
        var request = store.get("game");
        request.onsuccess = function () {
          var record = request.result;
          ours = !!record && record.id === id;
          if (ours) store.put({ id: id, beat: Date.now() }, "game");
        };
        transaction.oncomplete = function () {
          if (!ours) {
            clearInterval(timer);
            return self.lost();
          }
          var wasStale = !self.mayWrite();
          self.lastBeat = Date.now();
          // Saves held back while the beat was late go out now.
          if (wasStale) Module["vorlixStorage"].flush();
        };
      }, BEAT_MS);
    },

    fallbackRelease: function () {
      var db = this.fallbackDb;
      if (!db) return;
      var transaction = db.transaction(["holder"], "readwrite");
      var store = transaction.objectStore("holder");
      var request = store.get("game");
      request.onsuccess = function () {
        if (request.result && request.result.id === id) store.delete("game");
      };
    },
  };

  if (channel) {
    channel.onmessage = function (event) {
      if (event.data && event.data.type === "take" && event.data.from !== id) tabs.letGo();
    };
  }
  // A closing holder frees the stand-in lock at once (Web Locks free themselves).
  window.addEventListener("pagehide", function () {
    if (tabs.mode === "indexeddb" && tabs.state === "holding") tabs.fallbackRelease();
  });

  Module["vorlixTabs"] = tabs;
})();

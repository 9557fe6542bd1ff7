// The page's side of a progress backup (linked in front of the emscripten output with
// --pre-js): platform/system/PlayerFiles hands a backup over to be downloaded, and asks for one
// through a file picker, whose bytes go to the game as a scratch file outside the data folder.
var Module = typeof Module !== "undefined" ? Module : {};

Module["vorlixBackup"] = {
  // A picked file larger than this is cut here: the game refuses it as far too large, unread.
  maxBytes: 2 * 1024 * 1024,
  scratch: "/tmp/vorlix-chosen",

  /** Hands `bytes` to the browser as a downloaded file (of MIME `type`, a backup's when absent). */
  download: function (name, bytes, type) {
    var url = URL.createObjectURL(new Blob([bytes], { type: type || "application/octet-stream" }));
    var link = document.createElement("a");
    link.href = url;
    link.download = name;
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    // Long enough for the browser to have taken it.
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  },

  pick: function () {
    var backup = this;
    var input = document.createElement("input");
    input.type = "file";
    input.accept = ".vorlix";
    input.style.display = "none";
    input.addEventListener("change", function () {
      var file = input.files && input.files[0];
      input.remove();
      if (!file) return;
      file.slice(0, backup.maxBytes + 1).arrayBuffer().then(function (buffer) {
        // The player's file name only names the scratch copy: no path of theirs is used.
        var name = file.name.replace(/[^A-Za-z0-9._() -]/g, "_").replace(/^\.+/, "_").slice(0, 100) || "backup";
        try { FS.mkdir(backup.scratch); } catch (e) { /* there already */ }
        var path = backup.scratch + "/" + name;
        FS.writeFile(path, new Uint8Array(buffer));
        try {
          Module.ccall("vorlix_file_chosen", null, ["string"], [path]);
        } finally {
          FS.unlink(path);
        }
      }, function (error) {
        console.log("Backup: the chosen file cannot be read (" + error + ")");
      });
    });
    document.body.appendChild(input);
    input.click();
  },
};

// The page's side of a share card (linked in front of the emscripten output with --pre-js):
// level/share/ShareControl hands over the picture, and a challenge's run code. Where the browser
// can share files, its share sheet gets the picture (and a link that opens the challenge);
// anywhere else the picture is downloaded, as a progress backup is.
var Module = typeof Module !== "undefined" ? Module : {};

Module["vorlixShare"] = {
  /** The link that opens a run's challenge on this site. */
  link: function (code) {
    return location.origin + location.pathname + "#replay=" + code;
  },

  // The same download a progress backup uses (backup.js comes first among the pre-js files).
  download: function (name, bytes) {
    Module["vorlixBackup"].download(name, bytes, "image/png");
  },

  /** 1: offered to the share sheet, 2: downloaded. */
  share: function (name, bytes, code) {
    var file = typeof File === "function" ? new File([bytes], name, { type: "image/png" }) : null;
    if (file && navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      var data = { files: [file], title: "Vorlix" };
      if (code) {
        data.text = "Can you beat my tower? " + this.link(code);
        data.url = this.link(code);
      }
      var self = this;
      navigator.share(data).catch(function (error) {
        // Closing the sheet is the player's answer; a refusal falls back to the download.
        if (!error || error.name !== "AbortError") self.download(name, bytes);
      });
      return 1;
    }
    this.download(name, bytes);
    return 2;
  },
};

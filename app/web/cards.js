// What the page itself says, in the game's look (linked in front of the emscripten output with
// --pre-js): a card over the game when it cannot go on in this tab or with this address, and a
// small notice at the top that leaves every control of the game free.
(function () {
  var NAVY = "#151B30";
  var CREAM = "#F8F3E6";
  var CSS = [
    ".vorlix-cover { position: fixed; inset: 0; z-index: 20; display: flex; align-items: center;",
    "  justify-content: center; padding: 24px; box-sizing: border-box; background: rgba(21, 27, 48, 0.94); }",
    ".vorlix-card { max-width: min(88vw, 440px); box-sizing: border-box; padding: 28px 26px 24px;",
    "  border-radius: 28px; background: " + CREAM + "; color: " + NAVY + "; text-align: center;",
    "  font: 16px/1.45 'Vorlix DejaVu Sans', 'DejaVu Sans', system-ui, sans-serif;",
    "  box-shadow: 0 12px 40px rgba(0, 0, 0, 0.35); -webkit-user-select: text; user-select: text; }",
    ".vorlix-card h1 { margin: 0 0 12px; font-size: 22px; line-height: 1.25; font-weight: bold; }",
    ".vorlix-card p { margin: 0 0 10px; overflow-wrap: anywhere; }",
    ".vorlix-card p.vorlix-small { font-size: 14px; opacity: 0.8; }",
    ".vorlix-card button, .vorlix-card a.vorlix-action { display: inline-block; margin-top: 14px;",
    "  min-width: 180px; min-height: 52px; padding: 0 28px; border: 0; border-radius: 14px;",
    "  background: " + NAVY + "; color: " + CREAM + "; font: bold 18px/52px 'Vorlix DejaVu Sans',",
    "  'DejaVu Sans', system-ui, sans-serif; text-decoration: none; cursor: pointer; }",
    ".vorlix-card button:active, .vorlix-card a.vorlix-action:active { transform: scale(0.95);",
    "  filter: brightness(0.85); }",
    "#notice.vorlix-notice { position: fixed; top: max(12px, env(safe-area-inset-top)); bottom: auto;",
    "  left: 50%; transform: translateX(-50%); z-index: 10; width: max-content; max-width: min(86vw, 460px);",
    "  box-sizing: border-box; padding: 10px 18px; border-radius: 16px; background: " + CREAM + ";",
    "  color: " + NAVY + "; box-shadow: 0 6px 20px rgba(0, 0, 0, 0.3); text-align: center;",
    "  font: 14px/1.35 'Vorlix DejaVu Sans', 'DejaVu Sans', system-ui, sans-serif;",
    "  pointer-events: none; opacity: 0; transition: opacity 0.4s; }",
    "#notice.vorlix-notice.shown { opacity: 1; }",
  ].join("\n");

  function styled() {
    if (document.getElementById("vorlix-cards-style")) return;
    var style = document.createElement("style");
    style.id = "vorlix-cards-style";
    style.textContent = CSS;
    document.head.appendChild(style);
  }

  // The game's own typeface from its packaged resources, once they are in the file system; the
  // system's DejaVu Sans (or the system font) until then.
  var fontLoaded = false;
  function loadFont() {
    if (fontLoaded || typeof FS === "undefined" || typeof FontFace === "undefined") return;
    var faces = [["/resources/fonts/DejaVuSans.ttf", "normal"], ["/resources/fonts/DejaVuSans-Bold.ttf", "bold"]];
    try {
      faces.forEach(function (face) {
        var bytes = FS.readFile(face[0]);
        var font = new FontFace("Vorlix DejaVu Sans", bytes, { weight: face[1] });
        font.load().then(function () { document.fonts.add(font); }).catch(function () {});
      });
      fontLoaded = true;
    } catch (error) {
      // not unpacked yet: the next card tries again
    }
  }

  /**
   * One card over the whole page, replacing any shown before: `title`, `lines` (paragraphs),
   * `small` (a smaller last paragraph), `button` {label, onClick} or `link` {label, href}.
   */
  function showCard(options) {
    styled();
    loadFont();
    hideCard();
    var cover = document.createElement("div");
    cover.className = "vorlix-cover";
    cover.id = "vorlix-card";
    cover.setAttribute("role", "dialog");
    cover.setAttribute("aria-modal", "true");
    // Touches on the card are the card's, not the game's.
    ["touchstart", "touchend", "pointerdown", "pointerup", "mousedown", "mouseup"].forEach(function (type) {
      cover.addEventListener(type, function (event) { event.stopPropagation(); });
    });
    var card = document.createElement("div");
    card.className = "vorlix-card";
    var heading = document.createElement("h1");
    heading.textContent = options.title;
    card.appendChild(heading);
    (options.lines || []).forEach(function (text) {
      var p = document.createElement("p");
      p.textContent = text;
      card.appendChild(p);
    });
    if (options.small) {
      var small = document.createElement("p");
      small.className = "vorlix-small";
      small.textContent = options.small;
      card.appendChild(small);
    }
    if (options.button) {
      var button = document.createElement("button");
      button.type = "button";
      button.textContent = options.button.label;
      button.addEventListener("click", function () {
        button.disabled = true;
        options.button.onClick();
      });
      card.appendChild(button);
    }
    if (options.link) {
      var link = document.createElement("a");
      link.className = "vorlix-action";
      link.textContent = options.link.label;
      link.href = options.link.href;
      card.appendChild(link);
    }
    cover.appendChild(card);
    document.body.appendChild(cover);
    return cover;
  }

  function hideCard() {
    var shown = document.getElementById("vorlix-card");
    if (shown) shown.remove();
  }

  Module["vorlixCards"] = { show: showCard, hide: hideCard, loadFont: loadFont };

  // A line over the game for a moment, at the top where no control of the game lies.
  Module["vorlixNotice"] = function (text) {
    styled();
    loadFont();
    var notice = document.getElementById("notice");
    if (!notice) {
      notice = document.createElement("div");
      notice.id = "notice";
      notice.setAttribute("role", "status");
      notice.setAttribute("aria-live", "polite");
      document.body.appendChild(notice);
    }
    notice.classList.add("vorlix-notice");
    notice.textContent = text;
    notice.classList.add("shown");
    clearTimeout(Module["vorlixNoticeTimer"]);
    Module["vorlixNoticeTimer"] = setTimeout(function () { notice.classList.remove("shown"); }, 8000);
  };

  // The same address without its parameters: the game as a player starts it.
  function plainAddress() {
    return location.pathname;
  }

  // A parameter the game refused: which one, what it takes, and the way back to playing.
  Module["vorlixRefused"] = function (parameter, problem, allowed) {
    Module["vorlixRefusal"] = parameter;
    showCard({
      title: "This address cannot start Vorlix",
      lines: ["The parameter \u2018" + parameter + "\u2019 " + problem + ".", "It takes " + allowed + "."],
      link: { label: "Play Vorlix", href: plainAddress() },
    });
  };

  // The last lines the game printed, for a card when a run stops with an error.
  var recent = [];
  Module["vorlixRemember"] = function (text) {
    recent.push(String(text));
    if (recent.length > 8) recent.shift();
  };

  // A run that ended with an error (a script's failure, no WebGL2) says why on the page.
  Module["vorlixStopped"] = function (code) {
    if (Module["vorlixRefusal"] !== undefined) return; // its own card says it
    // The line that says what failed, else the last one before the end.
    var lines = recent.filter(function (line) { return !/the run ended with exit code/.test(line); });
    var failures = lines.filter(function (line) { return /^(vorlix|Automation):|failed|cannot|may not/.test(line); });
    var why = failures.length ? failures.pop() : lines.pop();
    showCard({
      title: "Vorlix stopped",
      lines: [why ? why : "The game could not go on (exit code " + code + ")."],
      small: "Exit code " + code + ".",
      link: { label: "Play Vorlix", href: plainAddress() },
    });
  };
})();

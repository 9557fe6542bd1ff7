// A run recorded by the desktop build plays back in the browser build with the same stops, from
// a link's query or its fragment, once the player has chosen to watch it; a code that is not
// sound is refused on a card.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { launch, Game, DESKTOP_GAME, serveSiteForTests } from "./support/browser.mjs";

const { site, work } = serveSiteForTests("vorlix-replay-tests-");
const noDesktop = !existsSync(DESKTOP_GAME) && "no desktop build";

/** The desktop game, headless in its own folder; its log lines. */
function desktop(name, args) {
  const data = join(work, name);
  mkdirSync(data, { recursive: true });
  const run = spawnSync(DESKTOP_GAME, ["--headless", "--platform", "ios", "--data-dir", data, ...args], {
    env: { ...process.env, HOME: data, SDL_AUDIODRIVER: "dummy" },
    encoding: "utf8",
  });
  return { data, status: run.status, lines: (run.stdout + run.stderr).split("\n") };
}

/** A level the desktop's bot plays at frames of an odd length: its code and the desktop's own playback line. */
function recordOnDesktop() {
  const played = desktop("recorded", ["--fixed-dt", "0.0137", "--autoplay=30", "--autoplay-until", "9", "--frames", "2500"]);
  const file = join(played.data, "last-run.vorlix-replay");
  assert.ok(existsSync(file), played.lines.join("\n"));
  const watched = desktop("recorded", ["--replay", file]);
  const line = watched.lines.find((l) => l.startsWith("replay: "));
  assert.equal(watched.status, 0, watched.lines.join("\n"));
  return { code: readFileSync(file, "utf8").trim(), line };
}

const replayLine = (game) => game.lines.find((l) => l.startsWith("replay: "));

test("a run recorded on the desktop plays back in the browser with the same stops, from the query or the fragment", { skip: noDesktop }, async () => {
  const { code, line } = recordOnDesktop();
  assert.match(line, /^replay: 9 blocks, \d+ matches, as recorded$/);
  const browser = await launch({ profile: join(work, "browser") });
  try {
    for (const address of [`${site.url}?replay=${code}&fixed-dt=0.02`, `${site.url}#replay=${code}`]) {
      const game = await Game.open(browser.context, address);
      // The page offers the run: watching it is the player's choice.
      await game.waitFor((s) => s.scene === "Level", "the level with the offer");
      await game.page.waitForFunction(() =>
        JSON.parse(UTF8ToString(Module.ccall("vorlix_button_point", "number", ["string"], ["WatchButton"]))) !== null,
        null, { timeout: 30_000 });
      await game.tapButton("WatchButton");
      await game.waitFor(() => replayLine(game) !== undefined, "the playback's line", 90);
      assert.equal(replayLine(game), line, address);
      // Watching earns and saves nothing.
      const status = await game.status();
      assert.equal(status.userData.TotalCount, 0, address);
      assert.equal(status.userData.HighScore, 0, address);
      await game.page.close();
    }
  } finally {
    await browser.close();
  }
});

test("a damaged, cut or newer code is refused by name on a card and nothing starts", { skip: noDesktop }, async () => {
  const { code } = recordOnDesktop();
  const middle = Math.floor(code.length / 2);
  const altered = code.slice(0, middle) + (code[middle] === "A" ? "B" : "A") + code.slice(middle + 1);
  const browser = await launch({ profile: join(work, "refusals") });
  try {
    for (const [bad, reason] of [[altered, /damaged/], [code.slice(0, -5), /cut short/], ["7" + code.slice(1), /newer version/]]) {
      for (const address of [`${site.url}?replay=${bad}`, `${site.url}#replay=${bad}`]) {
        const game = await Game.open(browser.context, address, { waitForFrames: 0 });
        const card = await game.waitForCard("This address cannot start Vorlix");
        assert.match(card.text, /parameter \u2018replay\u2019 cannot be played/, address);
        assert.match(card.text, reason, address);
        assert.equal(await game.page.evaluate(() => document.body.dataset.exitCode), "2", address);
        await game.page.close();
      }
    }
  } finally {
    await browser.close();
  }
});

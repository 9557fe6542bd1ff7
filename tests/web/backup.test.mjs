// A backup the player carries between the browser and the desktop: made on one, restored on
// the other, through the game's own Settings buttons (the page's download and file picker in the
// browser, the download folder and --restore on the desktop).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { launch, Game, DESKTOP_GAME, serveSiteForTests } from "./support/browser.mjs";

const SAVE_TOOL = join(dirname(DESKTOP_GAME), "vorlix-save");
const noDesktop = !existsSync(DESKTOP_GAME) && "no desktop build";
const { site, work } = serveSiteForTests("vorlix-web-backup-");

const figures = (user) => ({ best: user.HighScore, total: user.TotalCount, gems: user.GemCount });

/** The record in a save or a backup, as the desktop's tool reads it. */
function shown(file) {
  return JSON.parse(execFileSync(SAVE_TOOL, ["show", file], { encoding: "utf8" }));
}

/**
 * The desktop game, headless, on a data folder of its own that starts with `save` (if given),
 * and a home of its own, whose Downloads is where its backups go.
 */
function desktop(name, { save, args = [], script } = {}) {
  const home = join(work, name, "home");
  const data = join(work, name, "data");
  mkdirSync(home, { recursive: true });
  mkdirSync(data, { recursive: true });
  if (save) writeFileSync(join(data, "user-data"), readFileSync(save));
  const all = ["--headless", "--platform", "ios", "--fixed-dt", "0.02", "--data-dir", data, ...args];
  if (script) {
    writeFileSync(join(work, name, "script.txt"), script.join("\n") + "\n");
    all.push("--script", join(work, name, "script.txt"));
  }
  execFileSync(DESKTOP_GAME, all, {
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, ".config"), SDL_AUDIODRIVER: "dummy" },
    stdio: ["ignore", "ignore", "pipe"],
  });
  return { data, downloads: join(home, "Downloads") };
}

/** A browser game whose storage holds `save` (a file of the desktop's tool), shown at its settings. */
async function browserAtSettings(profile, save) {
  const browser = await launch({ profile: join(work, profile) });
  try {
    const game = await Game.open(browser.context, site.url);
    await game.waitFor((s) => s.userData, "the user data");
    if (save) {
      await game.page.evaluate(async (b) => {
        FS.writeFile(Module.vorlixStorage.mountPoint + "/user-data", new Uint8Array(b));
        await new Promise((done) => FS.syncfs(false, done));
      }, [...readFileSync(save)]);
      await game.page.reload();
    }
    await game.waitForScene("Title");
    await game.page.waitForTimeout(1500); // the title's intro
    await game.closeInstructions();
    await game.tapButton("SettingsButton");
    await game.waitForScene("Settings");
    await game.page.waitForTimeout(500);
    return { browser, game };
  } catch (error) {
    await browser.close(); // a browser left open keeps the test run from ending
    throw error;
  }
}

/** Chooses `file` in the page's picker, opened by the restore button. */
async function restoreInBrowser(game, file) {
  const chooser = game.page.waitForEvent("filechooser", { timeout: 10_000 });
  await game.tapButton("RestoreButton");
  await (await chooser).setFiles(file);
}

test("a desktop backup restores in the browser and a browser backup on the desktop, best, total and gems equal",
  { skip: noDesktop }, async () => {
    // The desktop's progress, backed up through its Settings into its download folder.
    const desktopSave = join(work, "desktop-save");
    execFileSync(SAVE_TOOL, ["set", desktopSave, "HighScore=11", "TotalCount=57", "GemCount=31"]);
    const { downloads } = desktop("maker", {
      save: desktopSave,
      script: ["wait 3.5", "click CloseInstructionsButton", "click SettingsButton", "wait 1", "click BackUpButton", "wait 0.5", "quit"],
    });
    const [desktopBackup] = readdirSync(downloads).map((name) => join(downloads, name));
    assert.match(desktopBackup, /vorlix-progress-\d{8}\.vorlix$/);
    const desktopFigures = figures(shown(desktopBackup));
    assert.deepEqual(desktopFigures, { best: 11, total: 57, gems: 31 });

    const earlierSave = join(work, "earlier-save");
    execFileSync(SAVE_TOOL, ["set", earlierSave, "HighScore=2", "TotalCount=3"]);
    const { browser, game } = await browserAtSettings("restores", earlierSave);
    try {
      // What the browser holds at the moment of the restore (the title may have marked a card seen).
      const before = await game.page.evaluate(() => [...FS.readFile(Module.vorlixStorage.mountPoint + "/user-data")]);
      await restoreInBrowser(game, desktopBackup);
      await game.waitFor((s) => s.userData.HighScore === 11, "the restored progress");
      assert.deepEqual(figures((await game.status()).userData), desktopFigures);
      assert.ok(game.lines.some((l) => l.includes("Restored: best 11, total 57, gems 31.")), game.lines.join("\n"));
      // Kept by the browser, with the progress before it set aside.
      await game.page.reload();
      await game.waitFor((s) => s.userData, "the user data after the reload");
      assert.deepEqual(figures((await game.status()).userData), desktopFigures);
      const kept = await game.page.evaluate(() => {
        const folder = Module.vorlixStorage.mountPoint;
        const name = FS.readdir(folder).find((f) => f.startsWith("user-data.before-restore-"));
        return name ? [...FS.readFile(folder + "/" + name)] : null;
      });
      assert.deepEqual(kept, before, "the progress before the restore is kept");
    } finally {
      await browser.close();
    }

    // The browser's own progress, downloaded through its Settings and restored on the desktop.
    const browserSave = join(work, "browser-save");
    execFileSync(SAVE_TOOL, ["set", browserSave, "HighScore=23", "TotalCount=140", "GemCount=77"]);
    const other = await browserAtSettings("backs-up", browserSave);
    let browserBackup;
    let browserFigures;
    try {
      browserFigures = figures((await other.game.status()).userData);
      assert.deepEqual(browserFigures, { best: 23, total: 140, gems: 77 });
      const download = other.game.page.waitForEvent("download", { timeout: 10_000 });
      await other.game.tapButton("BackUpButton");
      const file = await download;
      assert.match(file.suggestedFilename(), /^vorlix-progress-\d{8}\.vorlix$/);
      browserBackup = join(work, file.suggestedFilename());
      await file.saveAs(browserBackup);
    } finally {
      await other.browser.close();
    }
    assert.deepEqual(figures(shown(browserBackup)), browserFigures);
    const restored = desktop("restores", { args: ["--restore", browserBackup, "--frames", "2"] });
    assert.deepEqual(figures(shown(join(restored.data, "user-data"))), browserFigures);
  });

test("a damaged backup is refused in the browser and changes nothing", { skip: noDesktop }, async () => {
  const save = join(work, "kept-save");
  execFileSync(SAVE_TOOL, ["set", save, "HighScore=5", "TotalCount=8", "GemCount=2"]);
  // The browser's own backup, then cut short as a broken transfer leaves it.
  const backup = join(work, "vorlix-progress-20270104.vorlix");
  const { browser, game } = await browserAtSettings("damaged", save);
  try {
    const download = game.page.waitForEvent("download", { timeout: 10_000 });
    await game.tapButton("BackUpButton");
    await (await download).saveAs(backup);
    const bytes = readFileSync(backup);
    writeFileSync(backup, bytes.subarray(0, bytes.length - 12));
    const before = (await game.status()).userData;

    await restoreInBrowser(game, backup);
    await game.waitFor(() => game.lines.some((l) => l.includes("Not restored:")), "the refusal");
    assert.ok(game.lines.some((l) => l.includes("vorlix-progress-20270104.vorlix is damaged")), game.lines.join("\n"));
    assert.deepEqual((await game.status()).userData, before);
    await game.page.reload();
    await game.waitFor((s) => s.userData, "the user data after the reload");
    assert.deepEqual((await game.status()).userData, before);
    const files = await game.page.evaluate(() => FS.readdir(Module.vorlixStorage.mountPoint));
    assert.ok(!files.some((f) => f.includes("before-restore")), files.join(" "));
  } finally {
    await browser.close();
  }
});

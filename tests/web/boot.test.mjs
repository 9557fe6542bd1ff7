// The browser start: the page's boot screen before the game, its retry after a failed fetch,
// what waits until the title shows, and the resource packs that arrive after the start (fetched as the player reaches a
// location, shown on the map's card while they come, kept for offline play).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { launch, Game, DESKTOP_GAME, serveSiteForTests } from "./support/browser.mjs";

const { site, work } = serveSiteForTests("vorlix-boot-tests-");
const SAVE_TOOL = join(dirname(DESKTOP_GAME), "vorlix-save");

/** A page of the site, not waited for: its console lines are kept from the start. */
async function openPage(browser, url = site.url) {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const game = new Game(page);
  await page.goto(url);
  return game;
}

/** What the boot screen shows now. */
function bootScreen(page) {
  return page.evaluate(() => {
    const boot = document.getElementById("boot");
    if (!boot) return null;
    const logo = boot.querySelector(".logo");
    const retry = boot.querySelector(".failed button");
    return {
      shown: getComputedStyle(boot).display !== "none" && !boot.classList.contains("gone"),
      name: boot.querySelector(".name").textContent,
      logoWidth: logo.complete ? logo.naturalWidth : 0,
      background: getComputedStyle(boot).backgroundColor,
      progress: Number(boot.querySelector(".bar").getAttribute("aria-valuenow")),
      retryShown: retry.offsetParent !== null,
      gameStarted: typeof Module !== "undefined" && !!Module.calledRun,
    };
  });
}

/** The progress of a new profile, written as the game keeps it, then read by a reload. */
async function seedProgress(game, fields) {
  await game.waitFor((s) => s.userData, "the user data");
  const file = join(work, "seed-" + Date.now());
  execFileSync(SAVE_TOOL, ["set", file, ...Object.entries(fields).map(([k, v]) => `${k}=${v}`)]);
  const bytes = [...readFileSync(file)];
  await game.page.evaluate(async (b) => {
    FS.writeFile(Module.vorlixStorage.mountPoint + "/user-data", new Uint8Array(b));
    await new Promise((done) => FS.syncfs(false, done));
  }, bytes);
  await game.page.reload();
  await game.waitFor((s) => s.userData?.TotalCount === fields.TotalCount, "the seeded progress");
}

/** The map's card of location `index` (LocationPacks.cpp), or null when the map is not shown. */
function card(game, index) {
  return game.page.evaluate((i) => JSON.parse(UTF8ToString(Module._vorlix_location_card(i))), index);
}

async function waitForCard(game, index, test, what, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await card(game, index);
    if (last && test(last)) return last;
    await game.page.waitForTimeout(100);
  }
  throw new Error(`no ${what} (waited ${seconds} s); the card: ${JSON.stringify(last)}\n` + game.lines.slice(-15).join("\n"));
}

async function openMap(game) {
  await game.waitForScene("Title");
  await game.page.waitForTimeout(1500); // the title's intro
  await game.closeInstructions();
  await game.tapButton("MapButton");
  await game.waitForScene("Map");
}

/** From the map, plays location `index`: the card's tap makes it current, the title's start button a level. */
async function playLocation(game, index) {
  await game.tapButton(`Location${index}Button`);
  await game.waitFor((s) => s.scene === "Title" && s.userData?.CurrentLocation === index, `location ${index} chosen`);
  await game.page.waitForTimeout(1500);
  await game.closeInstructions();
  await game.tapButton("StartButton");
  await game.waitForScene("Level");
}

test("the boot screen shows the splash's look before the game, and the game's first frame takes over", async () => {
  const browser = await launch({ profile: join(work, "boot") });
  try {
    // The game's script held back: what shows meanwhile is the page alone.
    let release;
    const held = new Promise((done) => (release = done));
    await browser.context.route("**/vorlix.js", async (route) => {
      await held;
      await route.continue();
    });
    const game = await openPage(browser);
    await game.page.waitForFunction(() => Number(document.querySelector("#boot .bar")?.getAttribute("aria-valuenow")) === 100);
    const boot = await bootScreen(game.page);
    assert.equal(boot.shown, true);
    assert.equal(boot.gameStarted, false);
    assert.equal(boot.name, "VORLIX");
    assert.equal(boot.logoWidth, 600, "the logo is in the page itself");
    assert.equal(boot.background, "rgb(21, 27, 48)", "the splash's colour");
    assert.equal(boot.retryShown, false);

    release();
    await game.waitFor((s) => s.running && s.frame >= 1, "the first frames");
    await game.page.waitForFunction(() => !document.getElementById("boot"), null, { timeout: 10_000 });
    assert.ok(game.lines.some((l) => /^GameApp: first frame presented \d+ ms after start$/.test(l)), game.lines.join("\n"));
  } finally {
    await browser.close();
  }
});

test("a failed fetch of the start offers a retry, which fetches again and starts the game", async () => {
  const browser = await launch({ profile: join(work, "retry"), serviceWorkers: "block" });
  try {
    await browser.context.route("**/vorlix.wasm", (route) => route.abort("internetdisconnected"));
    const game = await openPage(browser);
    await game.page.waitForFunction(() => document.getElementById("boot")?.classList.contains("failed"));
    const boot = await bootScreen(game.page);
    assert.equal(boot.retryShown, true);
    assert.equal(boot.name, "VORLIX", "the splash's look stays, not a dark page");
    assert.equal(boot.gameStarted, false);

    await browser.context.unroute("**/vorlix.wasm");
    const fetched = [];
    game.page.on("request", (request) => fetched.push(new URL(request.url()).pathname));
    await game.page.locator("#boot .failed button").click();
    await game.waitFor((s) => s.running && s.frame >= 1, "the game after the retry");
    // Only what failed was fetched again.
    assert.ok(fetched.includes("/vorlix.wasm"), fetched.join(", "));
    assert.ok(!fetched.includes("/vorlix.data"), fetched.join(", "));
  } finally {
    await browser.close();
  }
});

test("what the title does not show comes after it: the service worker, the sounds, and the theme once they are here", async () => {
  const browser = await launch({ profile: join(work, "after-title") });
  try {
    let release;
    const held = new Promise((done) => (release = done));
    await browser.context.route("**/packs/after-title.data", async (route) => {
      await held;
      await route.continue();
    });
    const game = await openPage(browser, site.url + "?script=" + encodeURIComponent("wait 8;expect-sound title;quit"));
    await game.waitFor((s) => s.running && s.frame >= 1 && s.scene === "Splash", "the splash");
    const registrations = () => game.page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length);
    assert.equal(await registrations(), 0, "no service worker while the start's bytes come");

    await game.waitForScene("Title");
    // The page asks for it once the game tells it the title shows.
    await game.page.waitForFunction(() => Module.vorlixPacks.status("after-title") !== -1, null, { timeout: 5_000 });
    const files = await game.page.evaluate(() => ({
      theme: FS.analyzePath("/resources/audio/title.ogg").exists,
      effect: FS.analyzePath("/resources/audio/block-matched.ogg").exists,
      backdrop: FS.analyzePath("/resources/locations/meadow/background.png").exists,
      firstInstructions: FS.analyzePath("/resources/ui/instructions/basic-instructions.png").exists,
      laterInstructions: FS.analyzePath("/resources/ui/instructions/power-up-instructions.png").exists,
      pack: Module.vorlixPacks.status("after-title"),
    }));
    assert.deepEqual(files, { theme: false, effect: false, backdrop: true, firstInstructions: true, laterInstructions: false, pack: 0 },
      "the title came before its sounds and the instructions a later title shows");
    await game.page.waitForFunction(async () => (await navigator.serviceWorker.getRegistrations()).length === 1, null, { timeout: 10_000 });

    release();
    await game.page.waitForFunction(() => Module.vorlixPacks.status("after-title") === 2, null, { timeout: 20_000 });
    assert.ok(await game.page.evaluate(() => FS.analyzePath("/resources/ui/instructions/power-up-instructions.png").exists),
      "the later instructions came with the pack");
    // The theme the title asked for while it was on its way plays once it is here.
    await game.waitFor((s) => s.exitCode !== undefined, "the script's end", 30).catch(() => {});
    assert.equal((await game.status()).exitCode, "0", game.lines.slice(-10).join("\n"));
    // The module's fonts and pictures, cut for the download, still open.
    const unreadable = game.lines.filter((line) => /cannot open the font|Picture: cannot decode|is not a picture/.test(line));
    assert.deepEqual(unreadable, [], "every font and picture the start and its pack hold is read");
  } finally {
    await browser.close();
  }
});

test("a location's pack comes when the player can reach it, with its progress on the map's card", async () => {
  // No service worker: the network the page sees (throttled below) is the one that fetches.
  const browser = await launch({ profile: join(work, "ring"), serviceWorkers: "block" });
  try {
    const game = await openPage(browser);
    await seedProgress(game, { TotalCount: 120 }); // the second location is open, the third is not
    assert.equal(await game.page.evaluate(() => Module.vorlixPacks.status("desert")), -1, "not fetched at the start");
    // 20 kB/s: the second location's pack takes seconds.
    const cdp = await browser.context.newCDPSession(game.page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 50, downloadThroughput: 20_000, uploadThroughput: 20_000,
    });
    await openMap(game);
    const seen = [];
    const until = Date.now() + 60_000;
    let now = await waitForCard(game, 1, () => true, "map's card");
    while (!now.ready && Date.now() < until) {
      if (now.ring) seen.push(now.lit);
      await game.page.waitForTimeout(100);
      now = await card(game, 1);
    }
    assert.equal(now.pack, "desert");
    assert.equal(now.ready, true, "the pack arrived");
    // The card redraws on the game's next frame after the pack is here.
    now = await waitForCard(game, 1, (c) => !c.ring, "the ring to go when the pack is here", 2);
    assert.equal(now.ring, false, "the ring goes when the pack is here");
    assert.ok(seen.some((lit) => lit > 0 && lit < now.dots), `the ring filled step by step: ${seen.join(" ")}`);
    assert.ok(seen.every((lit, i) => i === 0 || lit >= seen[i - 1]), `the ring never emptied: ${seen.join(" ")}`);
    assert.equal((await card(game, 0)).ready, true, "the first location starts with the game");

    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await playLocation(game, 1);
    assert.ok(!game.lines.some((l) => /cannot|not a picture/.test(l) && l.includes("desert")), game.lines.join("\n"));
  } finally {
    await browser.close();
  }
});

test("a location fetched once plays offline; one never fetched says it needs a connection", async () => {
  const browser = await launch({ profile: join(work, "offline") });
  try {
    const game = await openPage(browser);
    await seedProgress(game, { TotalCount: 120 });
    await openMap(game);
    await waitForCard(game, 1, (c) => c.ready, "second location's pack");
    // The worker keeps it (it may have been fetched before the worker was in charge).
    await game.page.waitForFunction(async () => !!navigator.serviceWorker.controller &&
      !!(await caches.match("packs/desert.data")) && !!(await caches.match("packs/desert.json")), null, { timeout: 30_000 });

    await browser.context.setOffline(true);
    await game.page.reload();
    await openMap(game);
    const far = await waitForCard(game, 6, () => true, "map's last card");
    assert.equal(far.ready, false);
    assert.equal(far.note, "Needs a connection once");
    const fetched = await card(game, 1);
    assert.equal(fetched.ready, true, "the pack came from the offline copy");
    assert.equal(fetched.note, "");
    await playLocation(game, 1);
  } finally {
    await browser.context.setOffline(false).catch(() => {});
    await browser.close();
  }
});

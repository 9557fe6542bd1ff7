// The results' Share control in the browser: where the browser can share files its share sheet
// gets the card, and anywhere else the card is downloaded; either way a 1080 x 1350 PNG. A
// challenge's card is shared with a link that opens the player's own run.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { launch, Game, PHONE, DESKTOP, DESKTOP_GAME, serveSiteForTests } from "./support/browser.mjs";

const { site, work } = serveSiteForTests("vorlix-share-tests-");

/** Width and height from a PNG's header, or null when the bytes are no PNG. */
function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!signature.every((b, i) => bytes[i] === b)) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  return [view.getUint32(16), view.getUint32(20)];
}

/** Stands in for a browser that can share files: what its share sheet got goes to window.vorlixShared. */
function shareSheet() {
  window.vorlixShared = [];
  Object.defineProperty(Navigator.prototype, "canShare", {
    value: (data) => Array.isArray(data?.files) && data.files.every((f) => f instanceof File),
    configurable: true,
  });
  Object.defineProperty(Navigator.prototype, "share", {
    value: async (data) => {
      const files = await Promise.all(data.files.map(async (f) => ({
        name: f.name, type: f.type, bytes: [...new Uint8Array(await f.arrayBuffer()).slice(0, 24)],
      })));
      window.vorlixShared.push({ files, text: data.text ?? null, url: data.url ?? null });
    },
    configurable: true,
  });
}

/** The results of a level that ends at once, from the moment its first touch can count. */
async function missAtOnce(game) {
  const ready = await game.waitFor((s) => s.level && !s.level.moving && s.level.count === 0, "the level");
  await game.waitFor((s) => s.frame >= ready.frame + 2, "the level on the screen");
  await game.tapAt(0.5, 0.55);
  await game.waitFor((s) => s.level?.moving, "the first block", 10);
  await game.tapAt(0.5, 0.55);
  await game.waitFor((s) => s.level?.results, "the results", 15);
  await game.page.waitForTimeout(1200); // the results slide in
}

/** From the title into a level that ends at once (the first block missed), and its results. */
async function toResults(game) {
  await game.waitForScene("Title");
  await game.page.waitForTimeout(1500); // the title's intro
  await game.closeInstructions();
  await game.tapButton("StartButton");
  await missAtOnce(game);
}

test("where the browser cannot share files, the card is downloaded", async () => {
  const browser = await launch({ profile: join(work, "download"), viewport: PHONE });
  try {
    await browser.context.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, "canShare", { value: () => false, configurable: true });
    });
    const game = await Game.open(browser.context, site.url);
    await toResults(game);
    await game.screenshot(join(work, "results-phone.png"));
    const download = game.page.waitForEvent("download", { timeout: 15_000 });
    await game.tapButton("ShareButton");
    const file = await download;
    assert.match(file.suggestedFilename(), /^vorlix-\d{8}-\d{6}\.png$/);
    const saved = join(work, file.suggestedFilename());
    await file.saveAs(saved);
    assert.deepEqual(pngSize(readFileSync(saved)), [1080, 1350]);
    assert.ok(game.lines.some((l) => l.includes("ShareControl: card ") && l.includes(" downloaded")), game.lines.join("\n"));
  } finally {
    await browser.close();
  }
});

test("where the browser can share files, its share sheet gets the card and nothing is downloaded", async () => {
  const browser = await launch({ profile: join(work, "sheet"), viewport: DESKTOP });
  try {
    await browser.context.addInitScript(shareSheet);
    const game = await Game.open(browser.context, site.url);
    let downloaded = false;
    game.page.on("download", () => { downloaded = true; });
    await toResults(game);
    await game.screenshot(join(work, "results-desktop.png"));
    await game.tapButton("ShareButton");
    await game.page.waitForFunction(() => window.vorlixShared.length > 0, null, { timeout: 15_000 });
    const [shared] = await game.page.evaluate(() => window.vorlixShared);
    assert.equal(shared.files.length, 1);
    assert.match(shared.files[0].name, /^vorlix-\d{8}-\d{6}\.png$/);
    assert.equal(shared.files[0].type, "image/png");
    assert.deepEqual(pngSize(Uint8Array.from(shared.files[0].bytes)), [1080, 1350]);
    // No challenge: no link beside the picture.
    assert.equal(shared.text, null);
    assert.equal(shared.url, null);
    await game.page.waitForTimeout(500);
    assert.equal(downloaded, false);
  } finally {
    await browser.close();
  }
});

test("the card of a challenge passes it on: the share carries a link that opens the player's run",
  { skip: !existsSync(DESKTOP_GAME) && "no desktop build" }, async () => {
    const data = join(work, "recorded");
    mkdirSync(data, { recursive: true });
    const played = spawnSync(DESKTOP_GAME, ["--headless", "--data-dir", data, "--fixed-dt", "0.02", "--autoplay=30",
      "--autoplay-until", "4", "--frames", "1500"], { env: { ...process.env, HOME: data, SDL_AUDIODRIVER: "dummy" } });
    assert.equal(played.status, 0);
    const code = readFileSync(join(data, "last-run.vorlix-replay"), "utf8").trim();
    const browser = await launch({ profile: join(work, "challenge"), viewport: PHONE });
    try {
      await browser.context.addInitScript(shareSheet);
      const game = await Game.open(browser.context, `${site.url}#replay=${code}`);
      await game.waitFor((s) => s.scene === "Level", "the level with the offer");
      await game.page.waitForFunction(() =>
        JSON.parse(UTF8ToString(Module.ccall("vorlix_button_point", "number", ["string"], ["BeatItButton"]))) !== null,
        null, { timeout: 30_000 });
      await game.tapButton("BeatItButton");
      await game.page.waitForTimeout(500);
      await missAtOnce(game);
      await game.tapButton("ShareButton");
      await game.page.waitForFunction(() => window.vorlixShared.length > 0, null, { timeout: 15_000 });
      const [shared] = await game.page.evaluate(() => window.vorlixShared);
      assert.equal(shared.files[0].type, "image/png");
      const link = shared.url;
      assert.ok(link && link.startsWith(site.url.replace(/\/$/, "")), `the link: ${link}`);
      assert.ok(shared.text.includes(link));
      // The link's run is the player's own: a whole, sound code, not the challenger's.
      const passed = new URL(link).hash.replace(/^#replay=/, "");
      assert.match(passed, /^1\.[A-Za-z0-9_-]+$/);
      assert.notEqual(passed, code);
    } finally {
      await browser.close();
    }
  });

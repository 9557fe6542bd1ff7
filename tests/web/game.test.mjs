// Vorlix in a real browser: Debian's chromium, headless with software WebGL, against the built
// site served on 127.0.0.1. Touches are real touch events at the places a player would touch.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, existsSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { launch, Game, serve, SITE_DIR, SOURCE_DIR, DESKTOP_GAME, PHONE, serveSiteForTests } from "./support/browser.mjs";

const { site, work } = serveSiteForTests("vorlix-web-tests-");

/** Stacks a few blocks by touching when the sliding block is over the tower, then misses on purpose. */
async function playLevelUntilMiss(game, blocksBeforeMiss) {
  // The game names the level as soon as it starts loading it; a touch counts once the level is
  // built and has been on the screen for a frame or two.
  const ready = await game.waitFor((s) => s.level && !s.level.moving && s.level.count === 0, "the level, ready for its first touch");
  await game.waitFor((s) => s.frame >= ready.frame + 2, "the level on the screen");
  await game.tapAt(0.5, 0.55); // the first touch starts the first block
  await game.waitFor((s) => s.level?.moving, "the first block, which the first touch starts", 10);
  const until = Date.now() + 90_000;
  let status = await game.status();
  while (Date.now() < until) {
    status = await game.status();
    const level = status.level;
    if (level?.results) return status;
    if (level?.moving) {
      const aiming = level.count < blocksBeforeMiss;
      if (aiming ? level.offset < level.reach * 0.2 : level.offset > level.reach + 15) {
        await game.tapAt(0.5, 0.55);
        // The same block is not touched twice.
        await game.waitFor((s) => !s.level?.moving || s.level.count !== level.count || s.level.results, "the block to land", 10);
        continue;
      }
    }
    await game.page.waitForTimeout(5);
  }
  throw new Error("the level did not end: " + JSON.stringify(status));
}

/**
 * Whether the browser itself holds the save that the game has in memory: some IndexedDB record
 * carries the bytes of the data folder's user-data. Read from IndexedDB, not from the page's own
 * account of its writes, so that a reload cannot come before the write it waits for.
 */
async function saveStored(page) {
  return page.evaluate(async () => {
    let memory;
    try {
      memory = FS.readFile(Module.vorlixStorage.mountPoint + "/user-data");
    } catch {
      return false; // nothing saved yet
    }
    const bytesOf = async (value) => {
      if (value instanceof Blob) return new Uint8Array(await value.arrayBuffer());
      if (value instanceof ArrayBuffer) return new Uint8Array(value);
      if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
      if (value && typeof value === "object" && "contents" in value) return bytesOf(value.contents);
      return null;
    };
    const same = (a, b) => a && a.length === b.length && a.every((byte, i) => byte === b[i]);
    const request = (r) => new Promise((done, fail) => {
      r.onsuccess = () => done(r.result);
      r.onerror = () => fail(r.error);
    });
    for (const { name } of await indexedDB.databases()) {
      const opening = indexedDB.open(name);
      opening.onupgradeneeded = () => opening.transaction.abort(); // gone meanwhile: not ours to make
      const db = await request(opening).catch(() => null);
      if (!db) continue;
      try {
        for (const store of db.objectStoreNames) {
          const values = await request(db.transaction(store, "readonly").objectStore(store).getAll());
          for (const value of values) if (same(await bytesOf(value), memory)) return true;
        }
      } finally {
        db.close();
      }
    }
    return false;
  });
}

test("a phone plays from the splash to the results by touch, and keeps the progress over a reload and a restart", async () => {
  const profile = join(work, "phone");
  let browser = await launch({ profile, viewport: PHONE, scale: 2 });
  try {
    let game = await Game.open(browser.context, site.url);
    const first = await game.status();
    // The canvas fills the portrait screen at the device's pixel ratio.
    assert.deepEqual(first.screen, [PHONE.width * 2, PHONE.height * 2]);
    assert.equal(first.storage, true, "the browser's storage is in use");
    await game.waitForScene("Splash", 10).catch(() => {}); // may already be over
    await game.waitForScene("Title");
    await game.page.waitForTimeout(1500); // the title's intro
    await game.tapButton("StartButton");
    await game.waitForScene("Level");

    const ended = await playLevelUntilMiss(game, 3);
    assert.ok(ended.level.count >= 3, `blocks landed: ${ended.level.count}`);
    await game.waitFor((s) => s.userData?.HighScore === ended.level.count, "the new high score");
    // What a reload finds is what the browser has stored, which follows the game's save a moment later.
    const until = Date.now() + 15_000;
    while (!(await saveStored(game.page))) {
      assert.ok(Date.now() < until, "the browser's storage never held the game's save");
      await game.page.waitForTimeout(100);
    }
    const saved = (await game.status()).userData;
    assert.equal(saved.HighScore, ended.level.count);

    // A reload starts the game again from what the browser kept.
    await game.page.reload();
    await game.waitFor((s) => s.running && s.frame > 0, "the game after the reload");
    assert.deepEqual((await game.status()).userData, saved);

    // So does a browser restart with the same profile.
    await browser.close({ keepProfile: true });
    browser = await launch({ profile, viewport: PHONE, scale: 2 });
    game = await Game.open(browser.context, site.url);
    assert.deepEqual((await game.status()).userData, saved);
    // The first frame is drawn a few steps in, once its pictures and labels are ready.
    await game.waitFor(() => game.lines.some((l) => l.includes("GameApp: first frame presented")), "the first frame presented", 10);
  } finally {
    await browser.close();
  }
});

test("after the first visit the game starts with the network cut", async () => {
  const offlineSite = await serve(SITE_DIR);
  const browser = await launch({ profile: join(work, "offline") });
  try {
    const game = await Game.open(browser.context, offlineSite.url);
    await game.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    });
    offlineSite.server.closeAllConnections?.();
    await new Promise((done) => offlineSite.server.close(done));
    await browser.context.setOffline(true);
    await game.page.reload();
    await game.waitForScene("Title");
    assert.ok(!game.lines.some((l) => l.startsWith("page error")), game.lines.join("\n"));
    // What a launcher installs from the offline copy: each icon the manifest names, at its size.
    const icons = await game.page.evaluate(async () => {
      const manifest = await (await fetch("manifest.webmanifest")).json();
      return Promise.all(manifest.icons.map(async (icon) => {
        const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
        return { ...icon, drawn: `${bitmap.width}x${bitmap.height}` };
      }));
    });
    assert.ok(icons.some((i) => i.sizes === "192x192") && icons.some((i) => i.purpose === "maskable"), JSON.stringify(icons));
    for (const icon of icons) assert.equal(icon.drawn, icon.sizes, icon.src);
  } finally {
    await browser.close();
    offlineSite.server.closeAllConnections?.();
    offlineSite.server.close();
  }
});

test("a new build replaces the offline copy on the next start", async () => {
  // A copy of the site that can be changed as a new build would change it.
  const copy = join(work, "site-copy");
  cpSync(SITE_DIR, copy, { recursive: true });
  const copySite = await serve(copy);
  const browser = await launch({ profile: join(work, "update") });
  try {
    const game = await Game.open(browser.context, copySite.url);
    await game.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    });
    // The "new build": another page and another version of the worker.
    const page = readFileSync(join(copy, "index.html"), "utf8");
    writeFileSync(join(copy, "index.html"), page.replace("<head>", '<head>\n<meta name="build" content="new">'));
    const worker = readFileSync(join(copy, "service-worker.js"), "utf8");
    writeFileSync(join(copy, "service-worker.js"), worker.replace(/const VERSION = "([^"]*)"/, 'const VERSION = "$1-new"'));
    // The start that finds the new worker still runs the old copy...
    await game.page.reload();
    await game.waitFor((s) => s.running && s.frame > 0, "the game");
    const build = () => game.page.evaluate(() => document.querySelector('meta[name="build"]')?.content ?? "first");
    assert.equal(await build(), "first");
    // ...while the new worker installs itself and clears the old copy away...
    const copies = () => game.page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith("vorlix-")));
    const until = Date.now() + 30_000;
    while (!(await copies()).every((name) => name.endsWith("-new")) && Date.now() < until) await game.page.waitForTimeout(200);
    assert.deepEqual((await copies()).map((name) => name.endsWith("-new")), [true]);
    // ...and the next start runs the new build.
    await game.page.reload();
    await game.waitFor((s) => s.running && s.frame > 0, "the game");
    assert.equal(await build(), "new");
  } finally {
    await browser.close();
    copySite.server.closeAllConnections?.();
    copySite.server.close();
  }
});

test("a hidden tab pauses, mutes and saves; shown again it goes on", async () => {
  const browser = await launch({ profile: join(work, "hidden") });
  try {
    const game = await Game.open(browser.context, site.url);
    await game.waitForScene("Title");
    const setHidden = (hidden) => game.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    const away = await game.waitFor((s) => s.paused, "the pause");
    await game.page.waitForTimeout(500);
    assert.equal((await game.status()).time, away.time, "game time stands still while hidden");
    assert.equal(await game.page.evaluate(() => Module.SDL2?.audioContext?.state), "suspended");
    assert.ok(game.lines.some((l) => l.includes("in the background: paused, muted and saved")));
    await setHidden(false);
    await game.waitFor((s) => !s.paused && s.time > away.time + 0.2, "the game going on");
  } finally {
    await browser.close();
  }
});

test("where the browser refuses storage the game plays and says so once", async () => {
  const browser = await launch({ profile: join(work, "refused") });
  try {
    await browser.context.addInitScript(() => {
      Object.defineProperty(window, "indexedDB", { configurable: true, get: () => undefined });
    });
    const game = await Game.open(browser.context, site.url);
    await game.waitForScene("Title");
    const status = await game.status();
    assert.equal(status.storage, false);
    const notice = await game.page.locator("#notice").textContent();
    assert.match(notice, /keeps no progress/);
    assert.equal(game.lines.filter((l) => l.startsWith("Storage: the browser keeps no data")).length, 1);
  } finally {
    await browser.close();
  }
});

test("a link opens in a new tab, http(s) only", async () => {
  const browser = await launch({ profile: join(work, "links") });
  try {
    const game = await Game.open(browser.context, site.url);
    await game.waitForScene("Title");
    await game.page.waitForTimeout(1500);
    await game.closeInstructions(); // a new player's title shows how to play first
    await game.tapButton("InfoButton");
    await game.waitForScene("Info");
    await game.page.waitForTimeout(800);
    const requested = [];
    browser.context.on("request", (request) => requested.push(request.url()));
    const opened = browser.context.waitForEvent("page", { timeout: 10_000 });
    await game.tapButton("WebsiteButton");
    const tab = await opened;
    const website = JSON.parse(readFileSync(join(SOURCE_DIR, "resources/data/game.json"), "utf8")).links.website;
    await tab.waitForLoadState().catch(() => {}); // the network is closed: the tab shows an error page
    assert.ok(requested.includes(website), `asked for ${website}; requests: ${requested.join(", ")}`);
    // The game's page goes on, untouched by the new tab.
    assert.equal((await game.status()).scene, "Info");
  } finally {
    await browser.close();
  }
});

test("URL parameters drive the game as command-line options do", async () => {
  const browser = await launch({ profile: join(work, "options") });
  try {
    // An inline script: the same commands as --script, then quit with its exit code.
    const script = encodeURIComponent("wait 3.5;expect-scene Title;click CloseInstructionsButton;click ShopButton;wait 1;expect-scene Shop;quit");
    const game = await Game.open(browser.context, `${site.url}?fixed-dt=0.02&script=${script}`);
    await game.page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null, { timeout: 30_000 });
    assert.equal(await game.page.evaluate(() => document.body.dataset.exitCode), "0", game.lines.join("\n"));
    // A bad value is refused by the same checks as on the command line.
    const bad = await Game.open(browser.context, `${site.url}?ads=sometimes`, { waitForFrames: 0 });
    await bad.page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null, { timeout: 30_000 });
    assert.notEqual(await bad.page.evaluate(() => document.body.dataset.exitCode), "0");
  } finally {
    await browser.close();
  }
});

/** Mean colours of `cell`-pixel squares of two PNGs of one size, compared in the browser. */
async function compareLayouts(page, pngA, pngB, cell = 13) {
  return page.evaluate(async ({ a, b, cell }) => {
    const load = async (data) => createImageBitmap(await (await fetch("data:image/png;base64," + data)).blob());
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return { sizes: [ia.width, ia.height, ib.width, ib.height] };
    const cells = (image) => {
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext("2d");
      g.drawImage(image, 0, 0);
      const { data } = g.getImageData(0, 0, image.width, image.height);
      const out = [];
      for (let cy = 0; cy + cell <= image.height; cy += cell) {
        for (let cx = 0; cx + cell <= image.width; cx += cell) {
          const sum = [0, 0, 0];
          for (let y = cy; y < cy + cell; y++) {
            for (let x = cx; x < cx + cell; x++) for (let c = 0; c < 3; c++) sum[c] += data[(y * image.width + x) * 4 + c];
          }
          out.push(sum.map((v) => v / (cell * cell)));
        }
      }
      return out;
    };
    const ca = cells(ia);
    const cb = cells(ib);
    let close = 0;
    let worst = 0;
    for (let i = 0; i < ca.length; i++) {
      const d = Math.max(...ca[i].map((v, c) => Math.abs(v - cb[i][c])));
      worst = Math.max(worst, d);
      if (d <= 24) close += 1;
    }
    return { cells: ca.length, close: close / ca.length, worst };
  }, { a: pngA.toString("base64"), b: pngB.toString("base64"), cell });
}

test("the title is laid out as in the desktop build", { skip: !existsSync(DESKTOP_GAME) && "no desktop build" }, async () => {
  const seconds = 6;
  const desktopPng = join(work, "desktop-title.png");
  const desktopScript = join(work, "desktop-title.txt");
  writeFileSync(desktopScript, `wait ${seconds}\nexpect-scene Title\nscreenshot ${desktopPng}\nquit\n`);
  execFileSync(DESKTOP_GAME, ["--headless", "--window", `${PHONE.width}x${PHONE.height}`, "--platform", "ios",
    "--fixed-dt", "0.02", "--data-dir", join(work, "desktop-data"), "--script", desktopScript], {
    env: { ...process.env, SDL_AUDIODRIVER: "dummy" },
    stdio: ["ignore", "ignore", "pipe"],
  });
  const browser = await launch({ profile: join(work, "layout"), viewport: PHONE, scale: 1 });
  try {
    // The page's frames stop being drawn once a run ends: the picture is taken while it goes on.
    const game = await Game.open(browser.context, `${site.url}?fixed-dt=0.02`);
    await game.waitFor((s) => s.time >= seconds, `${seconds} s of game time`);
    assert.equal((await game.status()).scene, "Title");
    const webPng = await game.page.locator("#canvas").screenshot({ path: join(work, "web-title.png") });
    // VORLIX_WEB_KEEP=DIR keeps both pictures for a person to compare.
    if (process.env.VORLIX_WEB_KEEP) {
      writeFileSync(join(process.env.VORLIX_WEB_KEEP, "web-title.png"), webPng);
      writeFileSync(join(process.env.VORLIX_WEB_KEEP, "desktop-title.png"), readFileSync(desktopPng));
    }
    const result = await compareLayouts(game.page, readFileSync(desktopPng), webPng);
    assert.ok(!result.sizes, `sizes differ: ${result.sizes}`);
    // Text and edges are drawn by different rasterisers; the layout must still match cell by cell.
    assert.ok(result.close >= 0.97, `only ${(result.close * 100).toFixed(1)} % of the cells match (worst ${result.worst})`);
  } finally {
    await browser.close();
  }
});

test("a lost WebGL context comes back with everything drawn again", async () => {
  const browser = await launch({ profile: join(work, "context") });
  try {
    const game = await Game.open(browser.context, `${site.url}?fixed-dt=0.02`);
    await game.waitForScene("Title");
    await game.page.waitForTimeout(2500);
    const before = await game.page.locator("#canvas").screenshot();
    await game.page.evaluate(() => {
      const lose = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
      window.vorlixLoseContext = lose;
      lose.loseContext();
    });
    await game.page.waitForTimeout(300);
    await game.page.evaluate(() => window.vorlixLoseContext.restoreContext());
    await game.page.waitForTimeout(1000);
    assert.ok(game.lines.some((l) => l.includes("drawing again in a new GL context")), game.lines.join("\n"));
    const after = await game.page.locator("#canvas").screenshot();
    const result = await compareLayouts(game.page, before, after);
    assert.ok(result.close >= 0.97, `after the restore only ${(result.close * 100).toFixed(1)} % of the picture matches`);
  } finally {
    await browser.close();
  }
});

test("the progress is read when the browser's storage answers before the game's code has arrived", async () => {
  const browser = await launch({ profile: join(work, "late-code"), serviceWorkers: "block" });
  try {
    const game = await Game.open(browser.context, site.url);
    await game.waitFor((s) => s.userData, "the user data");
    // A save of the desktop's tool, kept as the game keeps its own.
    const file = join(work, "late-code-save");
    execFileSync(join(dirname(DESKTOP_GAME), "vorlix-save"), ["set", file, "HighScore=77"]);
    const bytes = [...readFileSync(file)];
    await game.page.evaluate(async (b) => {
      FS.writeFile(Module.vorlixStorage.mountPoint + "/user-data", new Uint8Array(b));
      await new Promise((done) => FS.syncfs(false, done));
    }, bytes);
    // A slow network: the module comes a second late, long after IndexedDB has answered.
    await browser.context.route("**/vorlix.wasm", async (route) => {
      await new Promise((done) => setTimeout(done, 1000));
      await route.continue();
    });
    await game.page.reload();
    await game.waitForScene("Title");
    const status = await game.status();
    assert.equal(status.storage, true, game.lines.join("\n"));
    assert.equal(status.userData.HighScore, 77);
  } finally {
    await browser.close();
  }
});

test("a damaged save in the browser's storage gives a fresh record, not a stopped game", async () => {
  const browser = await launch({ profile: join(work, "damaged") });
  try {
    const game = await Game.open(browser.context, site.url);
    await game.waitFor((s) => s.userData, "the user data");
    // Garbage where the save is, written through to IndexedDB as the game's own saves are.
    await game.page.evaluate(async () => {
      FS.writeFile(Module.vorlixStorage.mountPoint + "/user-data", new Uint8Array([0, 1, 2, 3, 0xff, 0xfe, 7, 7, 7]));
      await new Promise((done) => FS.syncfs(false, done));
    });
    await game.page.reload();
    await game.waitForScene("Title");
    assert.ok(game.lines.some((l) => l.startsWith("DataIOController: derialization execption encountered")), game.lines.join("\n"));
    assert.equal((await game.status()).userData.HighScore, 0);
  } finally {
    await browser.close();
  }
});

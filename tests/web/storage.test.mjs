// The player's progress in a browser: kept through reloads and closes, one game per profile,
// outside input kept out of the save, a damaged or silent store, the page's parameters and a
// turned phone. Debian's chromium, headless, against the built site.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { launch, Game, DESKTOP_GAME, PHONE, DESKTOP, serveSiteForTests } from "./support/browser.mjs";

const { site, work } = serveSiteForTests("vorlix-storage-tests-");
// The bot plays short levels quickly: each one ends, and is saved, every few seconds.
const PLAYING = "?autoplay-until=2&fixed-dt=0.05";

const userData = async (game) => (await game.waitFor((s) => s.userData, "the user data")).userData;

/** A save as the desktop's tool writes one, put into the browser's store as the game keeps its own. */
async function putSave(game, fields) {
  const file = join(work, "save-" + Math.random().toString(36).slice(2));
  execFileSync(join(dirname(DESKTOP_GAME), "vorlix-save"), ["set", file, ...fields]);
  await game.page.evaluate(async (bytes) => {
    FS.writeFile(Module.vorlixStorage.mountPoint + "/user-data", new Uint8Array(bytes));
    await new Promise((done) => FS.syncfs(false, done));
  }, [...readFileSync(file)]);
}

/** Puts records into the game's IndexedDB as they are, beside those it holds. */
async function putRecords(game, records) {
  await game.page.evaluate((list) => new Promise((done, fail) => {
    const open = indexedDB.open("/vorlix-data");
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction(["FILE_DATA"], "readwrite");
      const store = transaction.objectStore("FILE_DATA");
      for (const [key, value] of list) {
        store.put({ ...value, timestamp: new Date(), ...(value.contents ? { contents: new Uint8Array(value.contents) } : {}) }, key);
      }
      transaction.oncomplete = () => { open.result.close(); done(); };
      transaction.onerror = () => fail(transaction.error);
    };
  }), records);
}

test("a level's save outlives a reload or a close at any moment after the level ends", async () => {
  const profile = join(work, "reloads");
  let browser = await launch({ profile });
  try {
    let game = await Game.open(browser.context, site.url + PLAYING);
    // Reloads from the page itself: in the very call that saves the level (the game's request
    // to write its data folder), or a few milliseconds later.
    for (const delay of [0, 0, 0, 0, 1, 3, 8, 20, 60]) {
      const before = await userData(game);
      const reloaded = game.page.waitForEvent("load", { timeout: 60_000 });
      await game.page.evaluate(({ delay, total }) => {
        const read = () => JSON.parse(UTF8ToString(Module._vorlix_status())).userData;
        const storage = Module.vorlixStorage;
        const sync = storage.sync;
        let fired = false;
        storage.sync = function (...args) {
          const result = sync.apply(this, args);
          const now = read();
          if (!fired && now && now.TotalCount > total) {
            fired = true;
            sessionStorage.setItem("vorlix-seen", JSON.stringify(now));
            if (delay === 0) location.reload();
            else setTimeout(() => location.reload(), delay);
          }
          return result;
        };
      }, { delay, total: before.TotalCount });
      await reloaded;
      const seen = JSON.parse(await game.page.evaluate(() => sessionStorage.getItem("vorlix-seen")));
      const kept = await userData(game);
      assert.ok(kept.TotalCount >= seen.TotalCount && kept.HighScore >= seen.HighScore,
        `reload ${delay} ms after the level: saw total ${seen.TotalCount}, best ${seen.HighScore}; kept total ${kept.TotalCount}, best ${kept.HighScore}`);
    }
    // Closes of the tab, and of the whole browser, as soon as the test sees the level saved in memory.
    for (const whole of [false, true, false]) {
      const before = await userData(game);
      const seen = (await game.waitFor((s) => s.userData?.TotalCount > before.TotalCount, "a level's end", 60)).userData;
      if (whole) {
        await browser.close({ keepProfile: true });
        browser = await launch({ profile });
      } else {
        await game.page.close();
      }
      game = await Game.open(browser.context, site.url + PLAYING);
      const kept = await userData(game);
      assert.ok(kept.TotalCount >= seen.TotalCount, `closed after total ${seen.TotalCount}; kept ${kept.TotalCount}`);
    }
  } finally {
    await browser.close();
  }
});

/** Waits until `game` has ended a level and committed it; its figures then. */
async function playedAndSaved(game) {
  // The tab in front: a browser runs a tab behind others at a frame a second.
  await game.page.bringToFront();
  const before = await userData(game);
  await game.waitFor((s) => s.userData?.TotalCount > before.TotalCount, "a level played", 60);
  await game.waitForSaved();
  return userData(game);
}

/** Stops `game`'s frames (no more levels end) once its saves have committed; its figures then. */
async function stopAndRead(game) {
  await game.page.evaluate(() => Module.pauseMainLoop());
  await game.waitForSaved();
  return userData(game);
}

/** "Play here" on the page's card, touched as a player touches it. */
async function playHere(game) {
  await game.page.bringToFront();
  await game.page.locator("#vorlix-card button").tap();
}

for (const locks of [true, false]) {
  test(`two tabs never erase each other: one plays, the other waits, and "Play here" moves the game (${locks ? "Web Locks" : "the stand-in lock in IndexedDB"})`, async () => {
    const browser = await launch({ profile: join(work, `two-tabs-${locks}`) });
    try {
      if (!locks) {
        await browser.context.addInitScript(() => {
          Object.defineProperty(Navigator.prototype, "locks", { configurable: true, get: () => undefined });
        });
      }
      const first = await Game.open(browser.context, site.url + PLAYING);
      const second = await Game.open(browser.context, site.url + PLAYING, { waitForFrames: 0 });
      const card = await second.waitForCard("Vorlix is open in another tab");
      assert.match(card.text, /Play here/);
      const one = await playedAndSaved(first);
      assert.equal((await second.status()).running, false, "the waiting tab runs no game");

      // The waiting tab takes the game: the first saves, lets go and says where the game went.
      await playHere(second);
      await first.waitForCard("Playing in another tab");
      await second.waitFor((s) => s.userData, "the game in the second tab");
      const left = (await first.status()).userData;
      assert.ok(left.TotalCount >= one.TotalCount);
      assert.deepEqual((await userData(second)), left, "the second tab goes on from the first one's last save");
      const two = await playedAndSaved(second);
      assert.ok(two.TotalCount > left.TotalCount);
      assert.equal((await first.storage()).state, "yielded");

      // And back: the first tab starts again from what the second saved.
      const reloaded = first.page.waitForEvent("load");
      await playHere(first);
      await reloaded;
      await second.waitForCard("Playing in another tab");
      await first.waitFor((s) => s.userData, "the game back in the first tab");
      const back = await userData(first);
      assert.deepEqual(back, (await second.status()).userData);
      const three = await playedAndSaved(first);

      // A new tab waits too; once the others are gone, a start reads the last progress made.
      const third = await Game.open(browser.context, site.url, { waitForFrames: 0 });
      await third.waitForCard("Vorlix is open in another tab");
      await third.setHidden(true);
      await third.page.reload();
      await third.waitForCard("Vorlix is open in another tab");
      const last = await stopAndRead(first);
      assert.ok(last.TotalCount >= three.TotalCount);
      await first.page.close();
      await second.page.close();
      await playHere(third);
      const kept = await userData(third);
      assert.deepEqual({ ...kept }, last);
      for (const g of [first, second, third]) {
        assert.ok(!g.lines.some((l) => l.startsWith("page error")), g.lines.join("\n"));
      }
    } finally {
      await browser.close();
    }
  });
}

test("an idle tab opened earlier never erases the progress of the tab that plays", async () => {
  const profile = join(work, "idle-tab");
  let browser = await launch({ profile });
  try {
    const idle = await Game.open(browser.context, site.url);
    await idle.waitForScene("Title");
    const player = await Game.open(browser.context, site.url + PLAYING, { waitForFrames: 0 });
    await player.waitForCard("Vorlix is open in another tab");
    await playHere(player);
    await idle.waitForCard("Playing in another tab");
    const played = await playedAndSaved(player);
    assert.ok(played.HighScore > 0);
    // The idle tab is sent to the background, shown again and reloaded: it writes nothing.
    await idle.setHidden(true);
    await idle.setHidden(false);
    await idle.page.reload();
    await idle.waitForCard("Vorlix is open in another tab");
    const last = await stopAndRead(player);
    await browser.close({ keepProfile: true });
    browser = await launch({ profile });
    const next = await Game.open(browser.context, site.url);
    assert.deepEqual(await userData(next), last);
  } finally {
    await browser.close();
  }
});

test("a link cannot write a picture or a dump over the save or the settings", async () => {
  const browser = await launch({ profile: join(work, "links") });
  try {
    const game = await Game.open(browser.context, site.url);
    await putSave(game, ["HighScore=10", "TotalCount=40", "GemCount=26"]);
    await game.page.evaluate(async () => {
      FS.writeFile(Module.vorlixStorage.mountPoint + "/settings.json", '{"timeLastGemsRewarded":"-8586237700854775808"}');
      await new Promise((done) => FS.syncfs(false, done));
    });
    await game.page.reload();
    await game.waitForScene("Title");
    const settings = () => game.page.evaluate(() => {
      const path = Module.vorlixStorage.mountPoint + "/settings.json";
      return FS.analyzePath(path).exists ? Array.from(FS.readFile(path)) : null;
    });
    const savedSettings = await settings();
    const saved = await userData(game);
    // Each link opened in the tab that plays (another tab would wait for it).
    const exitOf = async (query) => {
      const from = game.lines.length;
      await game.page.goto(`${site.url}?${query}`);
      await game.page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null, { timeout: 30_000 });
      return { code: await game.page.evaluate(() => document.body.dataset.exitCode), lines: game.lines.slice(from) };
    };
    for (const command of ["screenshot /vorlix-data/user-data", "screenshot /vorlix-data/settings.json",
      "dump /vorlix-data/user-data", "screenshot /tmp/../vorlix-data/settings.json"]) {
      const run = await exitOf(`script=${encodeURIComponent(command + ";quit")}`);
      assert.equal(run.code, "2", command);
      const refusals = run.lines.filter((l) => l.includes("may not write into /vorlix-data"));
      assert.equal(refusals.length, 1, `${command}\n${run.lines.join("\n")}`);
      const card = await game.card();
      assert.equal(card.title, "Vorlix stopped");
      assert.match(card.text, /may not write into \/vorlix-data/);
    }
    // Outputs of a page's script land in the scratch folder.
    const shot = await exitOf(`script=${encodeURIComponent("wait 0.5;screenshot shot.png;dump state.json;quit")}`);
    assert.equal(shot.code, "0", shot.lines.join("\n"));
    assert.deepEqual(await game.page.evaluate(() => ["/scratch/shot.png", "/scratch/state.json"].map((p) => FS.analyzePath(p).exists)), [true, true]);
    await game.page.goto(site.url);
    assert.deepEqual(await userData(game), saved);
    assert.deepEqual(await settings(), savedSettings);
  } finally {
    await browser.close();
  }
});

test("a stray or empty record in the store is dropped or mended, and saving goes on", async () => {
  const cases = [
    { name: "a file whose folder has no record", records: [["/vorlix-data/programs/x", { mode: 33206, contents: [1, 2, 3] }]], best: 10, line: "had no record of its folder" },
    { name: "a save without contents", records: [["/vorlix-data/user-data", { mode: 33206 }]], best: 0, line: "dropped the record '/vorlix-data/user-data' because it holds no contents" },
  ];
  for (const c of cases) {
    const browser = await launch({ profile: join(work, "damaged-" + c.best) });
    try {
      const game = await Game.open(browser.context, site.url);
      await putSave(game, ["HighScore=10", "TotalCount=40"]);
      // Settings of the player's, which must stay.
      await game.page.evaluate(async () => {
        FS.writeFile(Module.vorlixStorage.mountPoint + "/settings.json", '{"timeLastGemsRewarded":"-8586237700854775808"}');
        await new Promise((done) => FS.syncfs(false, done));
      });
      // Put in from a page of the site without the game, which would write its own copy back.
      await game.page.goto(site.url + "manifest.webmanifest");
      await putRecords(game, c.records);
      await game.page.goto(site.url + PLAYING);
      const fromLoad = game.lines.length;
      const loaded = await userData(game);
      assert.equal(loaded.HighScore, c.best, c.name);
      assert.ok(game.lines.slice(fromLoad).some((l) => l.includes(c.line)), `${c.name}\n${game.lines.join("\n")}`);
      assert.ok(!game.lines.some((l) => l.includes("keeps no data")), game.lines.join("\n"));
      assert.equal((await game.status()).storage, true, c.name);
      await playedAndSaved(game);
      const played = await stopAndRead(game);
      const fromNext = game.lines.length;
      await game.page.goto(site.url);
      const kept = await userData(game);
      assert.deepEqual(kept, played, c.name);
      assert.match(await game.page.evaluate(() => FS.readFile(Module.vorlixStorage.mountPoint + "/settings.json", { encoding: "utf8" })),
        /timeLastGemsRewarded/);
      // Mended once: the next start finds nothing to mend.
      assert.ok(!game.lines.slice(fromNext).some((l) => l.includes(c.line)), game.lines.join("\n"));
    } finally {
      await browser.close();
    }
  }
});

test("a storage that never answers: the game starts without saving, says so once where no control lies, and tries again next time", async () => {
  const profile = join(work, "silent");
  let browser = await launch({ profile });
  try {
    await browser.context.addInitScript(() => {
      IDBFactory.prototype.open = function () { return {}; };
    });
    const game = await Game.open(browser.context, site.url, { waitForFrames: 0 });
    await game.waitForScene("Title", 30);
    await game.page.waitForTimeout(1500); // the title's intro
    const notice = game.page.locator("#notice");
    assert.match(await notice.textContent(), /did not answer/);
    assert.equal(game.lines.filter((l) => l.startsWith("Storage: the browser's storage did not answer")).length, 1);
    assert.equal((await game.status()).storage, false);
    const box = await notice.boundingBox();
    const canvas = await game.page.locator("#canvas").boundingBox();
    for (const name of ["StartButton", "MapButton", "ShopButton", "SettingsButton", "InfoButton"]) {
      const point = await game.page.evaluate((n) => JSON.parse(UTF8ToString(Module.ccall("vorlix_button_point", "number", ["string"], [n]))), name);
      assert.ok(point, name);
      const x = canvas.x + point.x * canvas.width;
      const y = canvas.y + point.y * canvas.height;
      assert.ok(!(x >= box.x && x <= box.x + box.width && y >= box.y && y <= box.y + box.height), `the notice covers ${name}`);
    }
    if (process.env.VORLIX_WEB_KEEP) await game.screenshot(join(process.env.VORLIX_WEB_KEEP, "storage-notice.png"));
    assert.ok(!game.lines.some((l) => l.startsWith("page error")), game.lines.join("\n"));
    await browser.close({ keepProfile: true });
    browser = await launch({ profile });
    const next = await Game.open(browser.context, site.url);
    await next.waitFor((s) => s.storage === true, "the storage at the next start");
  } finally {
    await browser.close();
  }
});

test("the browser is asked once, after the first save, to keep the data, and the statistics say its answer", async () => {
  const browser = await launch({ profile: join(work, "persist") });
  try {
    await browser.context.addInitScript(() => {
      window.persistAsked = 0;
      const storage = navigator.storage;
      storage.persisted = () => Promise.resolve(false);
      storage.persist = () => { window.persistAsked += 1; return Promise.resolve(true); };
    });
    const game = await Game.open(browser.context, site.url + PLAYING);
    await userData(game);
    assert.equal(await game.page.evaluate(() => window.persistAsked), 0, "not before a save");
    await playedAndSaved(game);
    await playedAndSaved(game);
    assert.equal(await game.page.evaluate(() => window.persistAsked), 1);
    assert.equal(game.lines.filter((l) => l.startsWith("Storage: asked the browser to keep this game's data: kept by this browser")).length, 1);
    await game.page.close(); // the run below is the only game of the profile
    // The statistics card after a save (the sound toggled) of a run of its own.
    const script = ["wait 3.5", "click CloseInstructionsButton", "click SettingsButton", "wait 1", "click ToggleAudioButton", "wait 0.5", "click StatsButton",
      "wait 0.5", 'expect-text StorageText "Kept by this browser"', "quit"].join(";");
    const stats = await Game.open(browser.context, `${site.url}?fixed-dt=0.02&script=${encodeURIComponent(script)}`);
    await stats.page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null, { timeout: 30_000 });
    assert.equal(await stats.page.evaluate(() => document.body.dataset.exitCode), "0", stats.lines.join("\n"));
  } finally {
    await browser.close();
  }
});

test("an empty or absurd parameter is refused by name, on a card that leads back to the game", async () => {
  const browser = await launch({ profile: join(work, "parameters") });
  try {
    const cases = [
      ["frames=&autoplay", "frames"], ["script=", "script"], ["bench=", "bench"], ["fixed-dt=", "fixed-dt"],
      ["fixed-dt=1e9&autoplay", "fixed-dt"], ["autoplay=1000", "autoplay"], ["frames=99999999999", "frames"],
      ["autoplay-until=1000000000", "autoplay-until"], ["script=%2Fvorlix-data%2Fuser-data", "script"],
    ];
    for (const [query, parameter] of cases) {
      const game = await Game.open(browser.context, `${site.url}?${query}`, { waitForFrames: 0 });
      const card = await game.waitForCard("This address cannot start Vorlix");
      assert.equal(await game.page.evaluate(() => document.body.dataset.exitCode), "2", query);
      assert.match(card.text, new RegExp(`parameter \u2018${parameter}\u2019`), query);
      assert.match(card.text, /It takes /, query);
      assert.doesNotMatch(card.text, /--|vorlix --help/, query);
      assert.equal(card.link, "/", query);
      const refusals = game.lines.filter((l) => l.startsWith(`GameApp: the page parameter '${parameter}'`));
      assert.equal(refusals.length, 1, game.lines.join("\n"));
      await game.page.close();
    }
    // The way back: the same address without its parameters plays.
    const game = await Game.open(browser.context, `${site.url}?fixed-dt=`, { waitForFrames: 0 });
    await game.waitForCard("This address cannot start Vorlix");
    await game.page.locator("#vorlix-card a").tap();
    await game.waitForScene("Title");
    assert.equal(new URL(game.page.url()).search, "");
    // A run that stops with an error says why on the page, too.
    await game.page.goto(`${site.url}?script=${encodeURIComponent("expect-scene Map;quit")}`);
    const stopped = await game.waitForCard("Vorlix stopped");
    assert.match(stopped.text, /the shown scene is/);
  } finally {
    await browser.close();
  }
});

test("a sideways phone plays in the landscape layout at full size, and turning it keeps the level", async () => {
  const browser = await launch({ profile: join(work, "landscape"), viewport: PHONE });
  try {
    const game = await Game.open(browser.context, `${site.url}?autoplay-until=60&fixed-dt=0.02`);
    await game.waitFor((s) => s.level?.count >= 3, "a level under way", 60);
    const turns = [{ width: PHONE.height, height: PHONE.width }, PHONE, DESKTOP];
    for (const size of turns) {
      const before = (await game.status()).level.count;
      await game.page.setViewportSize(size);
      const turned = await game.waitFor((s) => s.screen[0] === size.width && s.screen[1] === size.height, `the game at ${size.width}x${size.height}`);
      assert.equal(turned.scene, "Level");
      assert.ok(turned.level.count >= before, `the level went on: ${before} then ${turned.level.count}`);
      const box = await game.page.locator("#canvas").boundingBox();
      assert.deepEqual([box.width, box.height], [size.width, size.height]);
      if (process.env.VORLIX_WEB_KEEP) await game.screenshot(join(process.env.VORLIX_WEB_KEEP, `level-${size.width}x${size.height}.png`));
    }
    await game.waitFor((s) => s.level?.count > 6, "the level still growing", 60);
    assert.ok(!game.lines.some((l) => l.startsWith("page error")), game.lines.join("\n"));
  } finally {
    await browser.close();
  }
});

// Drives the built site in Debian's chromium through playwright-core (which downloads nothing):
// a local server on 127.0.0.1, a headless browser with software WebGL, and helpers that ask the
// game what it shows (the page's vorlix_status and vorlix_button_point hooks).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { before, after } from "node:test";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
export const SOURCE_DIR = resolve(here, "../../..");
export const SITE_DIR = process.env.VORLIX_SITE || join(SOURCE_DIR, "build-web/site");
export const DESKTOP_GAME = process.env.VORLIX_DESKTOP || join(SOURCE_DIR, "build/vorlix");

const { serve } = await import(join(SOURCE_DIR, "scripts/serve-web.mjs"));
export { serve };

/**
 * For one test file: the built site served from before its first test (`site.url`, `site.served`,
 * `site.server`) and a work folder of its own, both gone after its last.
 */
export function serveSiteForTests(workPrefix) {
  const work = mkdtempSync(join(tmpdir(), workPrefix));
  const site = {};
  before(async () => {
    assert.ok(existsSync(join(SITE_DIR, "index.html")), `no site in ${SITE_DIR}: 'make web' builds it`);
    Object.assign(site, await serve(SITE_DIR));
  });
  after(() => {
    site.server?.closeAllConnections?.();
    site.server?.close();
    rmSync(work, { recursive: true, force: true });
  });
  return { site, work };
}

/** The chromium on PATH (VORLIX_CHROMIUM overrides). */
export function findChromium() {
  if (process.env.VORLIX_CHROMIUM) return process.env.VORLIX_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no chromium on PATH: scripts/install-web-deps installs Debian's");
}

// This machine's network is closed: no background traffic, no updates, no QUIC.
const ARGS = [
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--no-first-run", "--disable-quic", "--disable-features=Translate,MediaRouter",
  "--autoplay-policy=no-user-gesture-required",
];
if (process.getuid?.() === 0) ARGS.push("--no-sandbox");

export const PHONE = { width: 390, height: 844 };
export const DESKTOP = { width: 1280, height: 720 };

/**
 * A browser with its own profile folder (storage and the service worker survive reloads and
 * restarts within it). `open(query, options)` opens the game's page and returns a Game.
 * `serviceWorkers: "block"` keeps the offline copy out, so that every start fetches the site.
 */
export async function launch({ profile, viewport = PHONE, scale = 1, touch = true, serviceWorkers = "allow" } = {}) {
  const folder = profile || mkdtempSync(join(tmpdir(), "vorlix-profile-"));
  const context = await chromium.launchPersistentContext(folder, {
    executablePath: findChromium(),
    headless: true,
    args: ARGS,
    viewport,
    deviceScaleFactor: scale,
    hasTouch: touch,
    isMobile: touch,
    serviceWorkers,
  });
  return {
    context,
    folder,
    async close({ keepProfile = false } = {}) {
      await context.close();
      if (!keepProfile && !profile) rmSync(folder, { recursive: true, force: true });
    },
  };
}

/** The game in one page: its console lines and what it reports of itself. */
export class Game {
  constructor(page) {
    this.page = page;
    this.lines = [];
    page.on("console", (message) => this.lines.push(message.text()));
    page.on("pageerror", (error) => this.lines.push("page error: " + error.message));
  }

  static async open(context, url, { waitForFrames = 1 } = {}) {
    const page = context.pages()[0] && context.pages()[0].url() === "about:blank" ? context.pages()[0] : await context.newPage();
    const game = new Game(page);
    await page.goto(url);
    if (waitForFrames > 0) await game.waitFor((s) => s.running && s.frame >= waitForFrames, "the first frames");
    return game;
  }

  async status() {
    return this.page.evaluate(() => {
      const exitCode = document.body.dataset.exitCode;
      if (typeof Module === "undefined" || !Module.calledRun || !Module._vorlix_status) return { running: false, exitCode };
      return { ...JSON.parse(UTF8ToString(Module._vorlix_status())), exitCode };
    });
  }

  /** Polls the status until `test(status)` holds; fails after `seconds` with the log's tail. */
  async waitFor(test, what, seconds = 30) {
    const until = Date.now() + seconds * 1000;
    let last = null;
    while (Date.now() < until) {
      last = await this.status().catch(() => null);
      if (last && test(last)) return last;
      if (last && last.exitCode !== undefined) break; // the run is over: no use waiting

      await this.page.waitForTimeout(100);
    }
    throw new Error(`no ${what} (waited up to ${seconds} s); last status ${JSON.stringify(last)?.slice(0, 400)}\n` +
      this.lines.slice(-15).join("\n"));
  }

  async waitForScene(name, seconds = 30) {
    return this.waitFor((s) => s.scene === name, `the ${name} screen`, seconds);
  }

  /** Touches a shown button where a player would (its centre), with a real touch event. */
  async tapButton(name) {
    const point = await this.page.evaluate((n) => {
      const text = UTF8ToString(Module.ccall("vorlix_button_point", "number", ["string"], [n]));
      return JSON.parse(text);
    }, name);
    if (!point) throw new Error(`no button '${name}' is shown`);
    await this.tapAt(point.x, point.y);
  }

  /** Closes the how-to-play card that a new player's title shows first, if it is shown. */
  async closeInstructions() {
    const shown = await this.page.evaluate(() =>
      JSON.parse(UTF8ToString(Module.ccall("vorlix_button_point", "number", ["string"], ["CloseInstructionsButton"]))));
    if (!shown) return;
    await this.tapButton("CloseInstructionsButton");
    await this.page.waitForTimeout(500);
  }

  /** A touch at fractions of the canvas. */
  async tapAt(fx, fy) {
    const box = await this.page.locator("#canvas").boundingBox();
    await this.page.touchscreen.tap(box.x + fx * box.width, box.y + fy * box.height);
  }

  async screenshot(path) {
    await this.page.screenshot({ path });
  }
}

/** What the page's storage reports: its state, writes not yet committed, the browser's answer to persist(). */
Game.prototype.storage = async function () {
  return this.page.evaluate(() => {
    const s = typeof Module === "object" ? Module.vorlixStorage : null;
    return s ? { state: s.state, pending: s.pending, committed: s.committed, persisted: s.persisted } : null;
  });
};

/** The page's own card (another tab plays, a refused address), or null: its heading and text. */
Game.prototype.card = async function () {
  return this.page.evaluate(() => {
    const card = document.getElementById("vorlix-card");
    if (!card) return null;
    const link = card.querySelector("a");
    return { title: card.querySelector("h1")?.textContent, text: card.textContent, link: link ? link.getAttribute("href") : null };
  });
};

/** Waits until the page shows a card whose heading is `title`. */
Game.prototype.waitForCard = async function (title, seconds = 30) {
  await this.page.waitForFunction((t) => document.querySelector("#vorlix-card h1")?.textContent === t, title,
    { timeout: seconds * 1000 });
  return this.card();
};

/** Tells the page that it is hidden or shown, as a switch of tabs or apps does. */
Game.prototype.setHidden = async function (hidden) {
  await this.page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
};

/** Waits until every save made so far has been committed to IndexedDB. */
Game.prototype.waitForSaved = async function (seconds = 15) {
  await this.page.waitForFunction(() => Module.vorlixStorage && Module.vorlixStorage.saved(), null, { timeout: seconds * 1000 });
};

// What the browser benchmarks share: their own packages (installed here from the lock on first
// use, so `node bench/web/...` works after 'make web' alone), the site served on 127.0.0.1, and
// Debian's chromium with software WebGL driven by playwright-core.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const SOURCE_DIR = resolve(here, "../..");
export const SITE_DIR = process.env.VORLIX_SITE || join(SOURCE_DIR, "build-web/site");
export const DESKTOP_GAME = process.env.VORLIX_DESKTOP || join(SOURCE_DIR, "build/vorlix");
export const PHONE = { width: 390, height: 844 };
export const DESKTOP = { width: 1280, height: 720 };

if (!existsSync(join(here, "node_modules/playwright-core/package.json")) ||
    !existsSync(join(here, "node_modules/lighthouse/package.json"))) {
  console.error("bench/web: installing its packages (npm ci)");
  execFileSync("npm", ["ci", "--no-audit", "--no-fund", "--loglevel=error"], { cwd: here, stdio: ["ignore", 2, 2] });
}
const { chromium } = await import("playwright-core");
export const LIGHTHOUSE_CLI = join(here, "node_modules/lighthouse/cli/index.js");
export { serve } from "../../scripts/serve-web.mjs";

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
export const CHROMIUM_ARGS = [
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--no-first-run", "--disable-quic", "--disable-features=Translate,MediaRouter",
  "--autoplay-policy=no-user-gesture-required",
];
if (process.getuid?.() === 0) CHROMIUM_ARGS.push("--no-sandbox");

/** A browser with a profile folder of its own (a fresh one unless `profile` names one). */
export async function launch({ profile, viewport = PHONE, scale = 1, touch = true, serviceWorkers = "allow" } = {}) {
  const folder = profile || mkdtempSync(join(tmpdir(), "vorlix-bench-profile-"));
  const context = await chromium.launchPersistentContext(folder, {
    executablePath: findChromium(),
    headless: true,
    args: CHROMIUM_ARGS,
    viewport,
    deviceScaleFactor: scale,
    hasTouch: touch,
    isMobile: touch,
    serviceWorkers,
  });
  return {
    context,
    folder,
    async close() {
      await context.close();
      if (!profile) rmSync(folder, { recursive: true, force: true });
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

  async waitFor(test, what, seconds = 60) {
    const until = Date.now() + seconds * 1000;
    let last = null;
    while (Date.now() < until) {
      last = await this.status().catch(() => null);
      if (last && test(last)) return last;
      if (last && last.exitCode !== undefined) break;
      await this.page.waitForTimeout(100);
    }
    throw new Error(`no ${what} (waited up to ${seconds} s); last status ${JSON.stringify(last)?.slice(0, 400)}\n` +
      this.lines.slice(-15).join("\n"));
  }

  async waitForScene(name, seconds = 60) {
    return this.waitFor((s) => s.scene === name, `the ${name} screen`, seconds);
  }

  /** Touches a shown button at its centre, with a real touch event. */
  async tapButton(name) {
    const point = await this.page.evaluate((n) => JSON.parse(UTF8ToString(Module.ccall("vorlix_button_point", "number", ["string"], [n]))), name);
    if (!point) throw new Error(`no button '${name}' is shown`);
    await this.tapAt(point.x, point.y);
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

/** The milliseconds of the page's "first frame presented" line, or null. */
export function firstFrameMs(lines) {
  for (const line of lines) {
    const m = /first frame presented (\d+) ms/.exec(line);
    if (m) return Number(m[1]);
  }
  return null;
}

export const median = (values) => {
  const known = values.filter((v) => typeof v === "number" && Number.isFinite(v)).sort((a, b) => a - b);
  return known.length ? known[Math.floor(known.length / 2)] : null;
};

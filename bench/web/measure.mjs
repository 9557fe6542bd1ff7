#!/usr/bin/env node
// Figures of the browser build in headless chromium (software WebGL), one JSON object on
// standard output:
//   download    everything a first visit downloads, compressed as the server sends it (gzip),
//               the service worker's copy included
//   firstFrame  milliseconds from navigation to the first frame, first and repeat visits (median of 5)
//   fps         frames a second while the bot plays, at 390x844 (device pixel ratios 1 and 3, and 3
//               with the scene held at full resolution), with the scene's scale the game chose, and
//               the floor page's at 3 (bench/web/floor/), by turns; medians of --runs rounds
//   tower       with --tower N: the cost of one frame step while the bot plays on a tower of N
//               blocks (the bot builds it first, about a second a block)
//   bench       with --bench TARGET (tower:N or level) [--frames K]: the game's own measurement in the
//               page (?bench=TARGET at 540x960), by turns with the desktop build's `vorlix --bench
//               TARGET` when there is a display; medians of each and the ratio of their mean frames
// --only NAME[,NAME] keeps some of them (download, firstFrame, fps, tower, bench); --runs N takes
// N first and N repeat visits (default 5).
// Run after 'make web': node bench/web/measure.mjs [--tower N] [--bench TARGET] [--only ...] [--runs N] [SITE_DIR]
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, Game, serve, SITE_DIR, PHONE, DESKTOP_GAME, firstFrameMs as firstFrameOf, median } from "./support.mjs";

const args = process.argv.slice(2);
function option(name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
}
const towerBlocks = Number(option("--tower", 0));
const benchTarget = option("--bench", "");
const runs = Number(option("--runs", 5));
const frames = Number(option("--frames", 600));
const only = option("--only", "");
const wanted = (name) => !only || only.split(",").includes(name);
const site = await serve(args[0] || SITE_DIR);
const result = {};

const firstFrameMs = (game) => firstFrameOf(game.lines);
const here = dirname(fileURLToPath(import.meta.url));
// The machine may be shared: each set of figures says how busy it was.
const loadNote = () => ({ loadAverage: loadavg().map((v) => +v.toFixed(2)), cores: cpus().length });

// The first visit: what the server sent until the service worker holds its copy.
if (wanted("download")) {
  const browser = await launch({ viewport: PHONE, scale: 3 });
  const before = site.served.length;
  const game = await Game.open(browser.context, site.url);
  await game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
  });
  await game.page.waitForTimeout(500);
  const files = {};
  for (const { path, bytes } of site.served.slice(before)) files[path] = (files[path] || 0) + bytes;
  const total = Object.values(files).reduce((a, b) => a + b, 0);
  result.download = { totalBytes: total, totalMB: +(total / 1e6).toFixed(2), files };
  await browser.close();
}

// First frame after navigation: fresh profiles (first visits), then one profile again and again.
if (wanted("firstFrame")) {
  const first = [];
  for (let i = 0; i < runs; i++) {
    const browser = await launch({ viewport: PHONE, scale: 3 });
    const game = await Game.open(browser.context, site.url);
    first.push(firstFrameMs(game));
    await browser.close();
  }
  const repeat = [];
  const browser = await launch({ viewport: PHONE, scale: 3 });
  for (let i = 0; i <= runs; i++) {
    const game = await Game.open(browser.context, site.url);
    if (i > 0) repeat.push(firstFrameMs(game));
    await game.page.close();
  }
  await browser.close();
  result.firstFrame = { firstVisitMs: median(first), repeatVisitMs: median(repeat), firstVisits: first, repeatVisits: repeat };
}

// The bot plays at 390x844: frames a second over ten seconds of a level; at 3 pixels a point
// with the scene's resolution chosen from the frames' times, and held at full resolution. Beside
// them, by turns in the same sitting, the floor page (bench/web/floor/: a clear and one
// full-screen textured quad a frame, at the same canvas and context attributes as the game's):
// the most frames this browser shows at that size. Each of --runs rounds runs every one once;
// the figures are the medians, each run's kept beside them.
const fpsRuns = [
  { key: "dpr1", scale: 1, query: "?autoplay" },
  { key: "dpr3", scale: 3, query: "?autoplay" },
  { key: "dpr3-full", scale: 3, query: "?autoplay&render-scale=1" },
  { key: "dpr3-floor", scale: 3, floor: true },
  // Its frames drawn back to back, each waited for: how far under the display's rate it is.
  { key: "dpr3-floor-unpaced", scale: 3, floor: true, unpaced: true },
];
const FPS_SECONDS = 10;
async function fpsOfGame({ scale, query }) {
  const browser = await launch({ viewport: PHONE, scale });
  try {
    const game = await Game.open(browser.context, `${site.url}${query}`);
    await game.waitForScene("Level", 30);
    await game.page.waitForTimeout(2000);
    const start = await game.status();
    const t0 = await game.page.evaluate(() => performance.now());
    await game.page.waitForTimeout(FPS_SECONDS * 1000);
    const end = await game.status();
    const t1 = await game.page.evaluate(() => performance.now());
    const scaled = game.lines.filter((l) => l.includes("the scene is drawn at")).pop();
    return {
      drawable: end.screen,
      sceneScale: scaled ? Number(scaled.match(/drawn at ([0-9.]+)/)[1]) : 1,
      fps: +((end.frame - start.frame) / ((t1 - t0) / 1000)).toFixed(1),
      stepMs: +end.stepMs.toFixed(2),
      intervalMs: +end.intervalMs.toFixed(2),
      blocks: end.level?.count,
    };
  } finally {
    await browser.close();
  }
}
async function fpsOfFloor({ scale, unpaced }) {
  const browser = await launch({ viewport: PHONE, scale });
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(floorSite.url + (unpaced ? "?unpaced" : ""));
    await page.waitForFunction(() => window.floor && window.floor.frames > 30);
    const read = () => page.evaluate(() => ({ frames: window.floor.frames, at: performance.now() }));
    await page.waitForTimeout(2000);
    const start = await read();
    await page.waitForTimeout(FPS_SECONDS * 1000);
    const end = await read();
    const floor = await page.evaluate(() => window.floor);
    if (floor.error) throw new Error("the floor page: " + floor.error);
    const measured = { drawable: floor.drawable, fps: +((end.frames - start.frames) / ((end.at - start.at) / 1000)).toFixed(1) };
    if (unpaced) measured.medianMs = median(floor.frameMs.slice(-(end.frames - start.frames)));
    return measured;
  } finally {
    await browser.close();
  }
}
const floorSite = wanted("fps") ? await serve(join(here, "floor")) : null;
if (wanted("fps")) {
  const each = Object.fromEntries(fpsRuns.map(({ key }) => [key, []]));
  for (let round = 0; round < runs; round++) {
    for (const run of fpsRuns) each[run.key].push(await (run.floor ? fpsOfFloor(run) : fpsOfGame(run)));
  }
  result.fps = { load: loadNote() };
  for (const { key } of fpsRuns) {
    const list = each[key];
    result.fps[key] = { fps: median(list.map((r) => r.fps)), drawable: list[0].drawable, runs: list };
  }
  floorSite.server.closeAllConnections?.();
  floorSite.server.close();
}

if (towerBlocks > 0 && wanted("tower")) {
  const browser = await launch({ viewport: PHONE, scale: 1 });
  const game = await Game.open(browser.context, `${site.url}?autoplay`);
  await game.waitFor((s) => s.level?.count >= towerBlocks, `a tower of ${towerBlocks}`, towerBlocks * 3 + 60);
  // The status averages the last 120 steps: two fresh windows, the later one reported.
  await game.page.waitForTimeout(2500);
  const end = await game.status();
  result.tower = { blocks: end.level.count, stepMs: +end.stepMs.toFixed(3), intervalMs: +end.intervalMs.toFixed(2) };
  await browser.close();
}

// The game's own measurement in the page and, when there is a display and a desktop build, the
// desktop's on the same target, run by turns; each side's figures and their medians.
if (benchTarget && wanted("bench")) {
  // The desktop's default window, at one pixel a point: the same drawable size on both sides.
  const viewport = { width: 540, height: 960 };
  const browserRuns = [];
  const desktopRuns = [];
  const desktop = process.env.DISPLAY && existsSync(DESKTOP_GAME);
  for (let i = 0; i < runs; i++) {
    const browser = await launch({ viewport, scale: 1, touch: false });
    const game = await Game.open(browser.context, `${site.url}?bench=${encodeURIComponent(benchTarget)}&frames=${frames}`,
      { waitForFrames: 0 });
    await game.page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null, { timeout: 600_000 });
    const line = game.lines.find((l) => l.startsWith('{"bench"'));
    if (!line) throw new Error("the page printed no figures:\n" + game.lines.slice(-10).join("\n"));
    browserRuns.push(JSON.parse(line));
    await browser.close();
    if (desktop) {
      const out = execFileSync(DESKTOP_GAME, ["--bench", benchTarget, "--frames", String(frames)], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
      desktopRuns.push(JSON.parse(out.trim().split("\n").pop()));
    }
  }
  const medians = (list) => Object.fromEntries(["mean_ms", "median_ms", "p95_ms", "main_thread_ms", "draw_calls", "overdraw", "floor_ms", "mean_over_floor"].map(
    (key) => [key, median(list.map((r) => r[key]))]));
  result.bench = { target: benchTarget, browser: medians(browserRuns), browserRuns };
  if (desktop) {
    result.bench.desktop = medians(desktopRuns);
    result.bench.desktopRuns = desktopRuns;
    result.bench.meanRatio = +(result.bench.browser.mean_ms / result.bench.desktop.mean_ms).toFixed(2);
  }
}

site.server.closeAllConnections?.();
site.server.close();
console.log(JSON.stringify(result, null, 2));

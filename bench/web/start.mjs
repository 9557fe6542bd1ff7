#!/usr/bin/env node
// The browser build's start as players on a phone network meet it: fresh-profile visits at
// 390x844, touch, device pixel ratio 3, with the network and the CPU throttled through the
// DevTools protocol, then a repeat visit served by the service worker, then Lighthouse's mobile
// audit on the same chromium. One JSON line per profile on standard output:
//   slow4g, fast4g  medians over the visits: drawnMs (first contentful paint), firstFrameMs
//                   (the page's "first frame presented" mark), titleMs (the title shown with its
//                   start button there to touch), bytesBeforeTitle (as served, compressed: the
//                   requests that came before the page saw the title), and each visit's figures
//   repeat          the same profile again, its files from the service worker, CPU /4
//   tasks-slow4g,   the main thread's tasks over 50 ms of a traced slow 4G visit and of a traced
//   tasks-repeat    repeat visit (the visit of the median blocking time: when each began, how
//                   long it ran, where its time went), and the time they block after the first paint
//   lighthouse      medians over the runs of the performance, accessibility and best-practices
//                   scores, total blocking time, largest contentful paint, speed index, max
//                   potential first input delay, and the median run's long tasks (lighthouse 12.2.3)
//   site            the bytes of the whole site as served (br), the start's and each pack's
// --runs N visits per profile (default 5); --filmstrip DIR keeps a slow 4G visit's screencast
// as one PNG every 250 ms up to the title (DIR/slow4g-0250ms.png, ...); --only NAME[,NAME].
// Run after 'make web': node bench/web/start.mjs [--runs N] [--filmstrip DIR] [--only ...] [SITE_DIR]
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, Game, serve, SITE_DIR, PHONE, LIGHTHOUSE_CLI, findChromium, firstFrameMs, median } from "./support.mjs";
import { startTrace, longTasks } from "./tasks.mjs";

const args = process.argv.slice(2);
function option(name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
}
const runs = Number(option("--runs", 5));
const filmstrip = option("--filmstrip", "");
const only = option("--only", "");
const wanted = (name) => !only || only.split(",").includes(name);
const siteDir = args[0] || SITE_DIR;
const site = await serve(siteDir);

// Lighthouse's mobile profile (slow 4G) and a good 4G one; throughput in bytes a second.
const PROFILES = {
  slow4g: { rtt: 150, down: 1.6e6 / 8, up: 750e3 / 8, cpu: 4 },
  fast4g: { rtt: 40, down: 9e6 / 8, up: 9e6 / 8, cpu: 1 },
};
// How long a traced visit goes on being traced after the title shows.
const TRACE_AFTER_TITLE_MS = 3000;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function throttle(context, page, profile) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  if (profile.down) {
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: profile.rtt, downloadThroughput: profile.down, uploadThroughput: profile.up,
    });
  }
  if (profile.cpu > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: profile.cpu });
  return cdp;
}

/** One visit: navigation to the title ready for a tap. */
async function visit(browser, profile, { screencast = false, trace = false } = {}) {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const game = new Game(page);
  const cdp = await throttle(browser.context, page, profile);
  const frames = [];
  if (screencast) {
    cdp.on("Page.screencastFrame", (frame) => {
      frames.push({ at: frame.metadata.timestamp * 1000, data: frame.data });
      cdp.send("Page.screencastFrameAck", { sessionId: frame.sessionId }).catch(() => {});
    });
    await cdp.send("Page.startScreencast", { format: "png" });
  }
  const tracing = trace ? await startTrace(cdp) : null;
  const servedFrom = site.served.length;
  await page.goto(site.url, { waitUntil: "commit" });
  let title = null;
  const until = Date.now() + 120_000;
  while (!title && Date.now() < until) {
    title = await page.evaluate(() => {
      // The status is a few milliseconds of the page's main thread: asked for once the title is there.
      if (typeof Module === "undefined" || Module.vorlixTitleShownAt === undefined || !Module._vorlix_status) return null;
      const scene = JSON.parse(UTF8ToString(Module._vorlix_status())).scene;
      const button = JSON.parse(UTF8ToString(Module.ccall("vorlix_button_point", "number", ["string"], ["StartButton"])));
      return scene === "Title" && button ? performance.now() : null;
    }).catch(() => null);
    if (!title) await sleep(100);
  }
  const paint = await page.evaluate(() => {
    const fcp = performance.getEntriesByType("paint").find((e) => e.name === "first-contentful-paint");
    return { fcp: fcp ? fcp.startTime : null, origin: performance.timeOrigin, title: Module.vorlixTitleShownAt ?? null };
  });
  // What the page fetched after the title (the sounds, the service worker's copies) is not the start's.
  const titleAt = paint.origin + (paint.title ?? title ?? 0);
  const bytesBeforeTitle = site.served.slice(servedFrom).filter((s) => s.at <= titleAt).reduce((sum, s) => sum + s.bytes, 0);
  if (screencast) await cdp.send("Page.stopScreencast").catch(() => {});
  let tasks = null;
  if (tracing) {
    // What runs just after the title counts too (a tap then waits for it).
    await sleep(TRACE_AFTER_TITLE_MS);
    tasks = longTasks(await tracing.stop(), { fromMs: paint.fcp || 0 });
  }
  return {
    tasks,
    figures: {
      drawnMs: paint.fcp && Math.round(paint.fcp),
      firstFrameMs: firstFrameMs(game.lines),
      titleMs: title && Math.round(title),
      bytesBeforeTitle,
    },
    frames: frames.map((f) => ({ ...f, at: f.at - paint.origin })),
    game,
  };
}

function summary(name, list, extra = {}) {
  const keys = ["drawnMs", "firstFrameMs", "titleMs", "bytesBeforeTitle"];
  return { profile: name, visits: list.length, ...Object.fromEntries(keys.map((k) => [k, median(list.map((v) => v[k]))])), ...extra, runs: list };
}

function writeFilmstrip(frames, titleMs, folder) {
  mkdirSync(folder, { recursive: true });
  const written = [];
  for (let t = 250; t <= Math.ceil((titleMs || 0) / 250) * 250 + 250; t += 250) {
    const shown = frames.filter((f) => f.at <= t).pop();
    if (!shown) continue;
    const file = join(folder, `slow4g-${String(t).padStart(5, "0")}ms.png`);
    writeFileSync(file, Buffer.from(shown.data, "base64"));
    written.push(file);
  }
  return written;
}

const machine = { cores: (await import("node:os")).cpus().length, load: (await import("node:os")).loadavg().map((l) => +l.toFixed(1)) };

for (const name of Object.keys(PROFILES)) {
  if (!wanted(name)) continue;
  const list = [];
  let film = [];
  for (let i = 0; i < runs; i++) {
    const browser = await launch({ viewport: PHONE, scale: 3 });
    const keep = name === "slow4g" && filmstrip && i === 0;
    const { figures, frames } = await visit(browser, PROFILES[name], { screencast: keep });
    if (keep) film = writeFilmstrip(frames, figures.titleMs, filmstrip);
    list.push(figures);
    await browser.close();
  }
  console.log(JSON.stringify(summary(name, list, { machine, ...(film.length ? { filmstrip: film.length + " frames in " + filmstrip } : {}) })));
}

// The repeat visit: a profile that has had one visit (and its service worker), CPU /4.
async function repeatVisit({ trace = false } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "vorlix-bench-repeat-"));
  let browser = await launch({ profile, viewport: PHONE, scale: 3 });
  const first = await visit(browser, {});
  await first.game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    // The install's copies are written once every file is in.
    while ((await (await caches.open((await caches.keys())[0])).keys()).length < 5) await new Promise((r) => setTimeout(r, 50));
  });
  await browser.close();
  browser = await launch({ profile, viewport: PHONE, scale: 3 });
  const again = await visit(browser, { ...PROFILES.slow4g, down: 0, cpu: 4 }, { trace });
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
  return again;
}

if (wanted("repeat")) {
  const list = [];
  for (let i = 0; i < runs; i++) list.push((await repeatVisit()).figures);
  console.log(JSON.stringify(summary("repeat", list, { machine })));
}

// The main thread's long tasks (over 50 ms) of a traced slow 4G visit and a traced repeat
// visit, both at CPU /4: when each began, how long it ran and where its time went.
{
  for (const [name, run] of [
    ["tasks-slow4g", async () => { const b = await launch({ viewport: PHONE, scale: 3 }); const v = await visit(b, PROFILES.slow4g, { trace: true }); await b.close(); return v; }],
    ["tasks-repeat", () => repeatVisit({ trace: true })],
  ]) {
    if (!wanted("tasks") && !wanted(name)) continue;
    const list = [];
    for (let i = 0; i < runs; i++) {
      const { figures, tasks } = await run();
      list.push({ ...figures, blockingMs: tasks.blockingMs, longTasks: tasks.tasks });
    }
    const middle = [...list].sort((a, b) => a.blockingMs - b.blockingMs)[Math.floor(list.length / 2)];
    console.log(JSON.stringify({
      profile: name, visits: list.length, blockingMs: middle.blockingMs, titleMs: median(list.map((v) => v.titleMs)),
      machine, longTasks: middle.longTasks, runs: list.map((v) => ({ blockingMs: v.blockingMs, titleMs: v.titleMs, tasksMs: v.longTasks.map((t) => t.ms) })),
    }));
  }
}

if (wanted("lighthouse")) {
  // The flags Lighthouse is known to finish with on this chromium (with all of the page
  // tests' flags it never reports).
  const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])].join(" ");
  // The game never goes quiet (it draws every frame): the load is waited for 20 s at most.
  const folder = mkdtempSync(join(tmpdir(), "vorlix-lighthouse-"));
  const file = join(folder, "report.json");
  const audit = (report, id) => report.audits[id]?.numericValue ?? null;
  const reports = [];
  let error = null;
  for (let i = 0; i < runs && !error; i++) {
    // Not spawnSync: this process serves the site Lighthouse loads.
    const out = await new Promise((done) => {
      const child = spawn(process.execPath, [LIGHTHOUSE_CLI, site.url, "--output=json", `--output-path=${file}`, "--quiet",
        "--max-wait-for-load=20000", "--only-categories=performance,accessibility,best-practices", `--chrome-flags=${flags}`],
      { env: { ...process.env, CHROME_PATH: findChromium() }, stdio: ["ignore", "ignore", "pipe"] });
      let stderr = "";
      child.stderr.on("data", (chunk) => (stderr += chunk));
      const timer = setTimeout(() => child.kill(), 300_000);
      child.on("close", (status) => {
        clearTimeout(timer);
        done({ status, stderr });
      });
    });
    if (out.status !== 0) error = (out.stderr || "no report").slice(-800);
    else reports.push(JSON.parse(readFileSync(file, "utf8")));
  }
  if (error) {
    console.log(JSON.stringify({ profile: "lighthouse", error }));
  } else {
    const score = (report, id) => report.categories[id]?.score ?? null;
    // The run of the median performance: its long tasks (Lighthouse's simulated ms) and figures.
    const middle = [...reports].sort((a, b) => score(a, "performance") - score(b, "performance"))[Math.floor(reports.length / 2)];
    const each = (fn) => median(reports.map(fn));
    console.log(JSON.stringify({
      profile: "lighthouse", version: middle.lighthouseVersion, runs: reports.length, machine,
      performance: each((r) => score(r, "performance")), accessibility: each((r) => score(r, "accessibility")),
      bestPractices: each((r) => score(r, "best-practices")),
      totalBlockingTimeMs: each((r) => audit(r, "total-blocking-time")), lcpMs: each((r) => audit(r, "largest-contentful-paint")),
      speedIndexMs: each((r) => audit(r, "speed-index")), maxPotentialFidMs: each((r) => audit(r, "max-potential-fid")),
      performanceEach: reports.map((r) => score(r, "performance")),
      longTasks: (middle.audits["long-tasks"]?.details?.items || []).map((t) => [String(t.url).split("/").pop(), Math.round(t.startTime), Math.round(t.duration)]),
      runtimeError: middle.runtimeError?.code ?? null,
    }));
  }
  rmSync(folder, { recursive: true, force: true });
}

// The site as served: what the start takes and what every location together takes.
if (wanted("site")) {
  const served = (file) => {
    for (const suffix of [".br", ""]) {
      try {
        return statSync(join(siteDir, file + suffix)).size;
      } catch {
        // no such copy
      }
    }
    return 0;
  };
  const start = ["index.html", "vorlix.js", "vorlix.wasm", "vorlix.data"];
  const packs = readdirSync(join(siteDir, "packs")).filter((f) => /\.(data|json)$/.test(f));
  const packBytes = Object.fromEntries(packs.map((f) => [f, served("packs/" + f)]));
  const startBytes = start.reduce((sum, f) => sum + served(f), 0);
  console.log(JSON.stringify({
    profile: "site", startBytes, start: Object.fromEntries(start.map((f) => [f, served(f)])),
    everyLocationBytes: startBytes + Object.entries(packBytes).filter(([f]) => !f.startsWith("adverts")).reduce((s, [, b]) => s + b, 0),
    allBytes: startBytes + Object.values(packBytes).reduce((s, b) => s + b, 0), packs: packBytes,
  }));
}

site.server.closeAllConnections?.();
site.server.close();

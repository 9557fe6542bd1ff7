#!/usr/bin/env node
// Figures of the browser build in headless chromium (software WebGL), one JSON object on
// standard output:
//   download    everything a first visit downloads, compressed as the server sends it (gzip),
//               the service worker's copy included
//   firstFrame  milliseconds from navigation to the first frame, first and repeat visits (median of 5)
//   fps         frames a second while the bot plays, at 390x844 (device pixel ratios 1 and 3)
//   tower       with --tower N: the cost of one frame step while the bot plays on a tower of N
//               blocks (the bot builds it first, about a second a block)
// Run after 'make web': node bench/web/measure.mjs [--tower N] [SITE_DIR]
import { join } from "node:path";
import { launch, Game, serve, SITE_DIR, PHONE } from "../../tests/web/support/browser.mjs";

const args = process.argv.slice(2);
const towerAt = args.indexOf("--tower");
const towerBlocks = towerAt >= 0 ? Number(args.splice(towerAt, 2)[1]) : 0;
const site = await serve(args[0] || SITE_DIR);
const result = {};

function firstFrameMs(game) {
  for (const line of game.lines) {
    const m = /first frame presented (\d+) ms/.exec(line);
    if (m) return Number(m[1]);
  }
  return null;
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The first visit: what the server sent until the service worker holds its copy.
{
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
{
  const first = [];
  for (let i = 0; i < 5; i++) {
    const browser = await launch({ viewport: PHONE, scale: 3 });
    const game = await Game.open(browser.context, site.url);
    first.push(firstFrameMs(game));
    await browser.close();
  }
  const repeat = [];
  const browser = await launch({ viewport: PHONE, scale: 3 });
  for (let i = 0; i < 6; i++) {
    const game = await Game.open(browser.context, site.url);
    if (i > 0) repeat.push(firstFrameMs(game));
    await game.page.close();
  }
  await browser.close();
  result.firstFrame = { firstVisitMs: median(first), repeatVisitMs: median(repeat), firstVisits: first, repeatVisits: repeat };
}

// The bot plays at 390x844: frames a second over ten seconds of a level.
result.fps = {};
for (const scale of [1, 3]) {
  const browser = await launch({ viewport: PHONE, scale });
  const game = await Game.open(browser.context, `${site.url}?autoplay`);
  await game.waitForScene("Level", 30);
  await game.page.waitForTimeout(2000);
  const start = await game.status();
  const t0 = await game.page.evaluate(() => performance.now());
  await game.page.waitForTimeout(10_000);
  const end = await game.status();
  const t1 = await game.page.evaluate(() => performance.now());
  result.fps[`dpr${scale}`] = {
    drawable: end.screen,
    fps: +((end.frame - start.frame) / ((t1 - t0) / 1000)).toFixed(1),
    stepMs: +end.stepMs.toFixed(2),
    intervalMs: +end.intervalMs.toFixed(2),
    blocks: end.level?.count,
  };
  await browser.close();
}

if (towerBlocks > 0) {
  const browser = await launch({ viewport: PHONE, scale: 1 });
  const game = await Game.open(browser.context, `${site.url}?autoplay`);
  await game.waitFor((s) => s.level?.count >= towerBlocks, `a tower of ${towerBlocks}`, towerBlocks * 3 + 60);
  // The status averages the last 120 steps: two fresh windows, the later one reported.
  await game.page.waitForTimeout(2500);
  const end = await game.status();
  result.tower = { blocks: end.level.count, stepMs: +end.stepMs.toFixed(3), intervalMs: +end.intervalMs.toFixed(2) };
  await browser.close();
}

site.server.closeAllConnections?.();
site.server.close();
console.log(JSON.stringify(result, null, 2));

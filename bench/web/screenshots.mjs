#!/usr/bin/env node
// Screenshots of the browser build for a person to look at: the title, a level, its results and
// the shop, on a phone (390x844 at 3x) and in a desktop window (1280x720), in headless chromium.
//   node bench/web/screenshots.mjs OUT_DIR [SITE_DIR]
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { launch, Game, serve, SITE_DIR, PHONE, DESKTOP } from "./support.mjs";

const out = process.argv[2];
if (!out) {
  console.error("usage: screenshots.mjs OUT_DIR [SITE_DIR]");
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const site = await serve(process.argv[3] || SITE_DIR);

for (const [name, viewport, scale, touch] of [["phone", PHONE, 3, true], ["desktop", DESKTOP, 1, false]]) {
  const browser = await launch({ viewport, scale, touch });
  const tap = async (game, button) => {
    if (touch) return game.tapButton(button);
    const point = await game.page.evaluate((n) => JSON.parse(UTF8ToString(Module.ccall("vorlix_button_point", "number", ["string"], [n]))), button);
    const box = await game.page.locator("#canvas").boundingBox();
    await game.page.mouse.click(box.x + point.x * box.width, box.y + point.y * box.height);
  };
  // The bot plays the level through to its results; the shop is reached by its button.
  const game = await Game.open(browser.context, `${site.url}?autoplay-until=12`);
  await game.waitFor((s) => s.scene === "Level" && s.level?.count >= 8, "a tower of eight", 60);
  await game.screenshot(join(out, `${name}-level.png`));
  await game.waitFor((s) => s.level?.results, "the results", 60);
  await game.page.waitForTimeout(700);
  await game.screenshot(join(out, `${name}-results.png`));
  await game.page.close();
  const shop = await Game.open(browser.context, site.url);
  await shop.waitForScene("Title");
  await shop.page.waitForTimeout(2500);
  await shop.screenshot(join(out, `${name}-title.png`));
  // A first title shows how to play over its buttons: put it away as a player would.
  const shown = (n) => shop.page.evaluate((b) => JSON.parse(UTF8ToString(Module.ccall("vorlix_button_point", "number", ["string"], [b]))), n);
  if (await shown("CloseInstructionsButton")) {
    await tap(shop, "CloseInstructionsButton");
    await shop.page.waitForTimeout(500);
  }
  await tap(shop, "ShopButton");
  await shop.waitForScene("Shop");
  await shop.page.waitForTimeout(1200);
  await shop.screenshot(join(out, `${name}-shop.png`));
  await browser.close();
}
site.server.closeAllConnections?.();
site.server.close();
console.log(`screenshots in ${out}`);

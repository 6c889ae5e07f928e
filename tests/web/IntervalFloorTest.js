// SPDX-License-Identifier: MIT
// The page made with the shortest play interval the build allows names every
// cell between two steps: while playing, each step finds the grid no longer
// busy, and once stopped the names tell the board drawn.
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { facts, fail, serve, launch, openGame, boardFromNames, boardFromPixels, settled, run } = require("./browser");

const steps = 6;

run(`every cell is named between two steps at the floor interval of ${facts.playIntervalFloorMs} ms`, async () => {
  const floor = facts.playIntervalFloorMs;
  if (!(floor > 0))
    fail("the facts give no floor under the play interval");
  // The page again, made from the same sources with the floor for its interval.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "verdania-floor-"));
  const site = path.join(work, "site");
  fs.cpSync(process.env.VERDANIA_SITE, site, { recursive: true });
  const factsFile = path.join(work, "facts.json");
  fs.writeFileSync(factsFile, JSON.stringify({ ...facts, playIntervalMs: floor }));
  execFileSync("python3", [process.env.VERDANIA_MAKE_PAGE, "--sources", process.env.VERDANIA_WEB_SOURCES,
    "--site", site, "--facts", factsFile, "--model", process.env.VERDANIA_WASM,
    "--small-pictures", process.env.VERDANIA_SMALL_PICTURES,
    "--scripts", ...process.env.VERDANIA_SCRIPTS.split(",")], { stdio: "inherit" });

  const { url, stop } = await serve(site);
  const browser = await launch();
  try {
    const page = await openGame(browser, url);
    const pick = async (menu, command) => {
      await page.click(`#${menu}`);
      await page.click(`[data-command="${command}"]`);
    };
    await pick("MenuItemGame", "ActionRandomize");
    await settled(page);
    // Each step marks the grid busy; one that finds it still busy came
    // before the last cells had their names.
    await page.evaluate(() => {
      window.verdaniaBusy = [];
      new MutationObserver((records) => records.forEach((record) => window.verdaniaBusy.push(
        { at: performance.now(), was: record.oldValue, now: record.target.getAttribute("aria-busy") })))
        .observe(document.getElementById("Garden"), { attributeFilter: ["aria-busy"], attributeOldValue: true });
    });
    await pick("MenuItemGame", "ActionStartPlay");
    await page.waitForFunction((count) => window.verdaniaBusy.filter((change) => change.now === "true").length >= count,
      { timeout: (steps + 2) * floor + 5000 }, steps);
    // Read before Stop, which names the cells again, maybe while a step's still are.
    const changes = await page.evaluate(() => window.verdaniaBusy);
    await pick("MenuItemGame", "ActionStopPlay");
    const early = changes.filter((change) => change.now === "true" && change.was === "true");
    if (early.length)
      fail(`${early.length} of ${changes.filter((change) => change.now === "true").length} steps came while ` +
        `cells were still unnamed: ${JSON.stringify(changes)}`);
    await settled(page);
    const names = await boardFromNames(page);
    const drawn = (await boardFromPixels(page)).board;
    if (names !== drawn)
      fail(`the names tell\n${names}\nbut the garden shows\n${drawn}`);
    await page.check();
  } finally {
    await browser.close();
    await stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
});

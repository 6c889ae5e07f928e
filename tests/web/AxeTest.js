// SPDX-License-Identifier: MIT
// axe-core on the page in each state a player meets it: loaded, with a menu
// open, with About open, on a phone, and after S&alir: no violations.
"use strict";

const fs = require("fs");
const { fail, serve, launch, openGame, run } = require("./browser");

const axe = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const states = [
  ["loaded", null, async () => {}],
  ["a menu open", null, (page) => page.click("#MenuItemGame")],
  ["About open", null, async (page) => {
    await page.click("#MenuItemProgram");
    await page.click('[data-command="MenuItemAbout"]');
  }],
  ["the garden full on a phone", phone, async (page) => {
    await page.click("#MenuItemGame");
    await page.click('[data-command="ActionRandomize"]');
  }],
  ["ended", null, async (page) => {
    await page.click("#MenuItemProgram");
    await page.click('[data-command="FileExit"]');
  }],
];

run("axe-core finds no violations", async () => {
  const { url, stop } = await serve();
  const browser = await launch();
  try {
    const found = [];
    for (const [name, viewport, reach] of states) {
      const page = await openGame(browser, url, { viewport });
      await reach(page);
      await page.evaluate(axe);
      const result = await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }));
      for (const violation of result.violations)
        found.push(`${name}: ${violation.id} (${violation.nodes.map((node) => node.target.join(" ")).join(", ")})`);
      await page.check();
      await page.close();
    }
    if (found.length)
      fail(`axe-core reports:\n${found.join("\n")}`);
  } finally {
    await browser.close();
    stop();
  }
});

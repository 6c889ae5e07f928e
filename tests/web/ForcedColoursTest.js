// SPDX-License-Identifier: MIT
// Every focus indicator stays visible in forced colours (Windows High
// Contrast and the like), light and dark: a focused menu title, menu item,
// garden cell and About's Close button each look different from the same
// element unfocused. Chromium emulates the mode as its developer tools do.
"use strict";

const { windowViewport, fail, serve, launch, openGame, differingPixels, run } = require("./browser");

run("the focus shows in forced colours", async () => {
  const { url, stop } = await serve();
  const browser = await launch({ viewport: windowViewport });
  try {
    for (const scheme of ["light", "dark"]) {
      const page = await openGame(browser, url);
      const session = await page.createCDPSession();
      await session.send("Emulation.setEmulatedMedia", { features: [
        { name: "forced-colors", value: "active" }, { name: "prefers-color-scheme", value: scheme }] });
      if (!await page.evaluate(() => matchMedia("(forced-colors: active)").matches))
        fail("Chromium does not emulate forced colours");
      const press = async (...keys) => {
        for (const key of keys)
          await page.keyboard.press(key);
      };
      const shot = async (selector) => {
        const box = await page.$eval(selector, (element) => {
          const r = element.getBoundingClientRect();
          return { x: r.left, y: r.top, width: r.width, height: r.height };
        });
        return page.screenshot({ type: "png", clip: box });
      };
      // Each element seen unfocused, then focused, by the keys that get there.
      const cases = [
        ["menu title", "#MenuItemProgram", [], ["Tab"]],
        ["menu item", '[data-command="ActionRandomize"]', ["ArrowRight", "ArrowDown"], ["ArrowDown"]],
        ["garden cell", '[role="row"]:nth-child(1) > [role="gridcell"]:nth-child(2) > button', ["Escape", "Tab"], ["ArrowRight"]],
        ["Close", "#AboutClose", ["F10", "ArrowDown", "Enter", "Tab"], ["Tab"]],
      ];
      for (const [what, selector, before, focusing] of cases) {
        await press(...before);
        await new Promise((resolve) => setTimeout(resolve, 100));
        const unfocused = await shot(selector);
        await press(...focusing);
        await new Promise((resolve) => setTimeout(resolve, 100));
        if (!await page.$eval(selector, (element) => element === document.activeElement))
          fail(`${what} did not take the focus`);
        const focused = await shot(selector);
        if (process.env.VERDANIA_SHOTS)
          await page.screenshot({ path: `${process.env.VERDANIA_SHOTS}/forced-${scheme}-${what.replace(" ", "-")}.png` });
        // At least a one-pixel ring round a small box.
        const changed = differingPixels(unfocused, focused);
        if (changed < 40)
          fail(`in forced colours (${scheme}) a focused ${what} differs from an unfocused one in ${changed} pixels`);
      }
      page.check();
      await page.close();
    }
  } finally {
    await browser.close();
    stop();
  }
});

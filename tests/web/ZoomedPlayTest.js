// SPDX-License-Identifier: MIT
// Plays a zoomed page, where a page pixel is 1.25 or 1.5 of the screen's:
// the desktop's moves give the desktop's board, read back from the pixels,
// and the canvas draws at the screen's resolution rather than stretched.
// Chromium zooms as its device pixel ratio; Firefox as its own setting for
// it (layout.css.devPixelsPerPx), which is how the whole browser zooms.
"use strict";

const fs = require("fs");
const { engine, design, sleep, fail, serve, launch, openGame, boardFromNames, boardFromPixels, run } =
  require("./browser");

run(`a zoomed page plays in ${engine}`, async () => {
  const expected = fs.readFileSync(process.env.VERDANIA_BOARD, "utf8").trim();
  const { url, stop } = await serve();
  try {
    for (const ratio of [1.25, 1.5]) {
      const viewport = { width: design.width, height: design.height + 24 };
      const browser = await launch(engine === "firefox"
        ? { viewport, firefoxPrefs: { "layout.css.devPixelsPerPx": String(ratio) } }
        : { viewport: { ...viewport, deviceScaleFactor: ratio } });
      try {
        const page = await openGame(browser, url);
        const shown = await page.evaluate(() => {
          const canvas = document.querySelector("canvas");
          return { ratio: window.devicePixelRatio, width: canvas.width, css: canvas.clientWidth };
        });
        if (Math.abs(shown.ratio - ratio) > 0.01 || shown.width !== Math.round(shown.css * ratio))
          fail(`at ${ratio} the page sees a ratio of ${shown.ratio} and a canvas ${shown.width} wide for ${shown.css}`);
        const pick = async (menu, command) => {
          await page.click(`#${menu}`);
          await page.click(`[data-command="${command}"]`);
          await sleep(150);
        };
        await pick("MenuItemGame", "ActionRandomize");
        await pick("MenuItemGame", "ActionDoStep");
        const { cells } = await boardFromPixels(page);
        await page.mouse.click(cells.left + 3.5 * cells.width, cells.top + 6.5 * cells.height);
        await sleep(200);
        const seen = await boardFromPixels(page);
        if (seen.board !== expected || await boardFromNames(page) !== expected)
          fail(`at ${ratio} the board after the desktop's moves is\n${seen.board}\nexpected:\n${expected}`);
        if (!Number.isFinite(seen.worst) || seen.worst > 14)
          fail(`at ${ratio} a cell is ${seen.worst} away from any picture`);
        await page.check();
      } finally {
        await browser.close();
      }
    }
  } finally {
    await stop();
  }
});

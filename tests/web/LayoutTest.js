// SPDX-License-Identifier: MIT
// The garden's place at the sizes players meet: at the design size the
// desktop's 55 x 33 cells from the top left under a 24-pixel menu bar; on a
// tall phone screen the garden in the middle of the height, where both thumb
// and eye reach it; on a large screen centred, with a darker surround and a
// line at its edge. Each size is drawn as the cells name it.
// WebKit's MiniBrowser keeps its window at least 447 pixels wide, so there the
// tall screen is 447 x 844 instead of a 390-pixel phone.
"use strict";

const { engine, background, designCell, menuBarHeight, windowViewport, sleep, fail, serve, launch, openGame, boardFromNames,
  boardFromPixels, pixel, run } = require("./browser");

run(`the garden's place at every size in ${engine}`, async () => {
  const { url, stop } = await serve();
  const browser = await launch({ viewport: windowViewport });
  try {
    const page = await openGame(browser, url);
    const look = async (viewport) => {
      await page.setViewport(viewport);
      await sleep(300);
      const seen = await boardFromPixels(page);
      if (seen.board !== await boardFromNames(page) || seen.worst > 12)
        fail(`at ${viewport.width} x ${viewport.height} the drawing is not the board the cells name:\n${seen.board}`);
      const bar = await page.$eval("header", (header) => header.getBoundingClientRect().height);
      if (bar !== menuBarHeight)
        fail(`at ${viewport.width} x ${viewport.height} the menu bar is ${bar} pixels high`);
      return seen;
    };
    await page.click("#MenuItemGame");
    await page.click('[data-command="ActionRandomize"]');

    let { cells, image } = await look(windowViewport);
    if (cells.width !== designCell.width || cells.height !== designCell.height || cells.left !== 0 ||
        cells.top !== menuBarHeight)
      fail(`at the design size the cells are ${cells.width} x ${cells.height} at ${cells.left}, ${cells.top}`);
    if (pixel(image, windowViewport.width - 2, menuBarHeight + 5).join() !== background.join())
      fail("at the design size the strip beside the garden is not the window's colour");
    // The pictures in the page are enough for these cells; a larger cell loads the full ones.
    const fullPictures = () => page.evaluate(() => performance.getEntriesByType("resource")
      .filter((entry) => /\/flower\d+\.webp$/.test(entry.name)).length);
    if (await fullPictures() !== 0)
      fail("at the design size the page loaded the full pictures");

    const tall = engine === "webkit" ? { width: 447, height: 844 } : { width: 390, height: 844 };
    ({ cells } = await look(tall));
    const above = cells.top - menuBarHeight, below = tall.height - cells.bottom;
    if (cells.width !== cells.height || cells.right - cells.left < tall.width - 10 || Math.abs(above - below) > 1 ||
        above < 100)
      fail(`on a ${tall.width} x ${tall.height} screen the garden spans ${JSON.stringify(cells)}`);

    const large = { width: 1920, height: 1080 };
    ({ cells, image } = await look(large));
    const kinds = JSON.parse(await page.$eval("#facts", (facts) => facts.textContent)).flowers.length;
    if (await fullPictures() !== kinds)
      fail(`for cells of ${cells.width} x ${cells.height} the page loaded ${await fullPictures()} full pictures`);
    const left = cells.left, right = large.width - cells.right;
    if (Math.abs(left - right) > 1 || left < cells.width / 4)
      fail(`on a large screen the garden spans ${left} to ${cells.right}`);
    // Outside: the surround, then the edge's line against the garden's own colour.
    const y = Math.round(cells.top + 5.5 * cells.height);
    const outside = pixel(image, Math.round(left / 2), y), line = pixel(image, left - 1, y);
    const shades = [outside.join(), line.join(), background.join()];
    if (new Set(shades).size !== 3 || line.some((value, c) => value >= outside[c]) ||
        outside.some((value, c) => value >= background[c]))
      fail(`on a large screen the surround, the edge and the garden read ${shades.join(" / ")}`);
    await page.check();
  } finally {
    await browser.close();
    await stop();
  }
});

// SPDX-License-Identifier: MIT
// Plays the page from the keyboard alone: Tab and F10 reach the menu bar,
// the arrows walk the menus and the garden, Enter picks, Space and Enter
// toggle the current cell; the desktop's moves give the desktop's board, and
// the focus shows only once the keyboard is used.
"use strict";

const fs = require("fs");
const { engine, phrases, placeOf, gardenSize, windowViewport, fail, serve, launch, openGame, boardFromNames, flowerCount, announced, settled, run } = require("./browser");

run(`the page plays from the keyboard alone in ${engine}`, async () => {
  const expected = fs.readFileSync(process.env.VERDANIA_BOARD, "utf8").trim();
  const { url, stop } = await serve();
  const browser = await launch({ viewport: windowViewport });
  try {
    const page = await openGame(browser, url);
    const press = async (...keys) => {
      for (const key of keys)
        await page.keyboard.press(key);
    };
    const focused = () => page.evaluate(() => {
      const element = document.activeElement;
      return element.getAttribute("aria-label") || element.textContent;
    });
    const openMenus = () => page.$$eval('[role="menu"]:not([hidden])', (menus) => menus.map((menu) => menu.id).join());
    const expect = async (what, got, wanted) => {
      if (got !== wanted)
        fail(`${what}: ${JSON.stringify(got)}, not ${JSON.stringify(wanted)}`);
    };

    // Tab reaches the menu bar; the arrows walk it and its menus.
    await press("Tab");
    await expect("Tab focuses", await focused(), "Program");
    await press("ArrowRight");
    await expect("ArrowRight on the closed bar focuses", await focused(), "Game");
    await expect("menus open after ArrowRight", await openMenus(), "");
    await press("ArrowDown");
    await expect("ArrowDown highlights", await focused(), "Clear");
    await press("ArrowRight");
    await expect("ArrowRight in an open menu goes to", await focused(), "About...");
    await expect("menus open", await openMenus(), "MenuItemProgram-items");
    await press("Escape");
    await expect("Escape closes the menu and focuses", await focused(), "Program");
    await expect("menus open after Escape", await openMenus(), "");

    // The desktop's moves, played from the keyboard: Randomize, Step, then cell (4, 7).
    await press("ArrowLeft", "ArrowDown", "ArrowDown", "Enter");
    await settled(page);
    await expect("menus open after Enter", await openMenus(), "");
    const count = flowerCount(await boardFromNames(page));
    await expect("Randomize announces", await announced(page), phrases.changed(count));
    // Nothing was focused before the menu bar, so the bar keeps the focus.
    await expect("after picking, the focus is on", await focused(), "Game");
    await press("ArrowDown", "ArrowDown", "ArrowDown", "Enter");

    await press("Tab");
    await expect("Tab from the menu bar focuses", await focused(), phrases.cell(1, 1, 0));
    const outline = () => page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    await expect("the focus indicator after the keyboard", await outline(), "solid");
    // The arrows wrap around the edges, like the garden.
    await press("ArrowUp", "ArrowLeft");
    // The focused cell's place, "x,y", as its name tells it.
    const focusedAt = async () => {
      const name = await focused();
      const place = placeOf(name);
      return place ? `${place.x},${place.y}` : name;
    };
    const corner = `${gardenSize},${gardenSize}`;
    await expect("ArrowUp, ArrowLeft from the corner reach", await focusedAt(), corner);
    await press("ArrowRight", "ArrowDown");
    await expect("and back", await focusedAt(), "1,1");
    for (const key of ["ArrowRight", "ArrowRight", "ArrowRight", ...Array(6).fill("ArrowDown")])
      await press(key);
    const before = await focused();
    await press("Space");
    const after = await focused();
    if (after === before || await focusedAt() !== "4,7")
      fail(`Space on ${before} left ${after}`);
    await expect("Space presses the cell", await page.evaluate(() => document.activeElement.getAttribute("aria-pressed")), "true");
    if ((await announced(page)).includes(after))
      fail("Space is told twice, by the cell and by the live region");
    await expect("the board after the desktop's moves", await boardFromNames(page), expected);
    await press("Enter");
    await expect("Enter toggles back to", await focused(), before);

    // Home and End go to the row's ends, with Ctrl to the garden's corners.
    for (const [keys, cell] of [[["Home"], "1,7"], [["End"], `${gardenSize},7`],
      [["Control", "Home"], "1,1"], [["Control", "End"], corner]]) {
      for (const key of keys)
        await page.keyboard.down(key);
      for (const key of keys.reverse())
        await page.keyboard.up(key);
      await expect(`${keys.reverse().join("+")} in the garden reaches`, await focusedAt(), cell);
    }
    await press("ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown",
      "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight");
    await expect("back on", await focused(), before);

    // The closed menu bar takes Home and End; a menu goes to an entry by its
    // first letter, the next one on each press; an access key still picks.
    await press("F10", "End");
    await expect("End on the menu bar focuses", await focused(), "Game");
    await press("Home");
    await expect("Home on the menu bar focuses", await focused(), "Program");
    await press("End", "ArrowDown");
    for (const [key, entry] of [["s", "Step"], ["s", "Start"], ["S", "Stop"], ["s", "Step"], ["r", "Randomize"],
      ["x", "Randomize"]]) {
      await press(key);
      await expect(`${key} in the Game menu goes to`, await focused(), entry);
    }
    await expect("letters leave the menus open", await openMenus(), "MenuItemGame-items");
    await press("Escape", "Escape");
    await expect("Escape twice goes back to", await focused(), before);
    const heading = await page.$eval("h1", (h1) => ({ text: h1.textContent, width: h1.getBoundingClientRect().width }));
    if (heading.text !== "Verdania" || heading.width > 1)
      fail(`the page's heading is ${JSON.stringify(heading)}, not a hidden "Verdania"`);

    // F10 reaches the menu bar from the garden and Escape goes back there.
    await press("F10");
    await expect("F10 focuses", await focused(), "Program");
    await press("Escape");
    await expect("Escape from the bar goes back to", await focused(), before);

    // A mouse player sees no focus indicator on the cell they click.
    const box = await page.$eval('[role="row"]:nth-child(2) > [role="gridcell"]:nth-child(2) > button', (cell) => {
      const r = cell.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    });
    await page.mouse.click(...box);
    await expect("the focus indicator after a click", await outline(), "none");

    // The access key marked in S&alir picks it in the open menu.
    await press("F10", "ArrowDown", "a");
    await expect("after Program > a the page is", await page.evaluate(() => document.documentElement.dataset.state),
      "ended");
    await page.check();
  } finally {
    await browser.close();
    stop();
  }
});

// SPDX-License-Identifier: MIT
// Plays the page on a phone with touch: the garden fits the screen in whole
// pixel cells no more squashed than the desktop's, taps open the menus and
// toggle one cell, About fits and closes by tap, and the page can be zoomed.
"use strict";

const { designCell, sleep, fail, serve, launch, openGame, boardFromNames, boardFromPixels, run } = require("./browser");

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

run("the page plays by touch on a phone", async () => {
  const { url, stop } = await serve();
  const browser = await launch();
  try {
    const page = await openGame(browser, url, { viewport: phone });
    const viewport = await page.$eval('meta[name="viewport"]', (meta) => meta.content);
    if (/user-scalable\s*=\s*(no|0)|maximum-scale/.test(viewport))
      fail(`the viewport forbids zoom: ${viewport}`);

    const tapCentre = async (selector) => {
      const box = await page.$eval(selector, (element) => {
        const r = element.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      });
      await page.touchscreen.tap(...box);
    };
    await tapCentre("#MenuItemGame");
    if (await page.$eval("#MenuItemGame-items", (menu) => menu.hidden))
      fail("a tap on Game did not open its menu");
    await tapCentre('[data-command="ActionRandomize"]');

    const seen = await boardFromPixels(page);
    const { cells } = seen;
    const shape = cells.width / cells.height;
    if (!Number.isInteger(cells.width) || !Number.isInteger(cells.height) ||
        shape < 1 || shape > designCell.width / designCell.height ||
        cells.right > phone.width || cells.bottom > phone.height)
      fail(`the garden's cells are ${cells.width} x ${cells.height}, its corner at ${cells.right}, ${cells.bottom}`);
    if (seen.board !== await boardFromNames(page) || seen.worst > 12)
      fail(`the phone draws another board than the cells name:\n${seen.board}`);

    // A tap toggles exactly the cell under the finger.
    const before = (await boardFromNames(page)).split(/\s+/);
    await tapCentre('[role="row"]:nth-child(5) > [role="gridcell"]:nth-child(6) > button');
    const after = (await boardFromNames(page)).split(/\s+/);
    const changed = after.map((kind, i) => (kind !== before[i] ? i : -1)).filter((i) => i >= 0);
    if (changed.join() !== "45" || (before[45] === "0") === (after[45] === "0"))
      fail(`a tap on row 5, column 6 changed cells ${changed.join(", ")}`);

    await tapCentre("#MenuItemProgram");
    await tapCentre('[data-command="MenuItemAbout"]');
    const about = await page.$eval("dialog", (dialog) => {
      const r = dialog.getBoundingClientRect();
      return { open: dialog.open, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    });
    if (!about.open || about.left < 0 || about.top < 0 || about.right > phone.width || about.bottom > phone.height)
      fail(`About is at ${JSON.stringify(about)} on a ${phone.width} x ${phone.height} screen`);
    // Opened by a tap, About keeps the focus off its text, which would raise
    // the phone's keyboard over it; the text is still first for Tab.
    await sleep(200);
    const focused = () => page.evaluate(() => document.activeElement.id);
    if (await focused() !== "TDialogAbout")
      fail(`a tap on About... focuses ${await focused()}`);
    await page.keyboard.press("Tab");
    if (await focused() !== "Memo1")
      fail(`Tab in About reaches ${await focused()} first`);
    await tapCentre("#AboutClose");
    if (await page.$eval("dialog", (dialog) => dialog.open))
      fail("a tap on Close did not close About");
    await page.check();
  } finally {
    await browser.close();
    stop();
  }
});

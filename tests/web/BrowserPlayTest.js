// SPDX-License-Identifier: MIT
// Plays the zip as a player downloads it, with the mouse, as the desktop
// tests play the window: the same moves give the same board, read back from
// the pixels; the clock beats once a second; About is modal over a garden
// that keeps growing; and S&alir ends the game.
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { engine, facts, background, design, designCell, sleep, fail, serve, launch, openGame, boardFromNames,
  boardFromPixels, flowerCount, phrases, pixel, announced, settled, run } = require("./browser");

run(`the page plays with the mouse as the desktop does in ${engine}`, async () => {
  const expected = fs.readFileSync(process.env.VERDANIA_BOARD, "utf8").trim();
  // The zip holds the page's folder and the notices, nothing more.
  const zip = process.env.VERDANIA_ZIP;
  const entries = execFileSync("unzip", ["-Z1", zip], { encoding: "utf8" }).trim().split("\n").sort();
  const wanted = [...fs.readdirSync(process.env.VERDANIA_SITE), "LICENSE", "THIRD-PARTY-NOTICES.txt"].sort();
  if (entries.join() !== wanted.join())
    fail(`the zip holds ${entries.join(", ")}, not ${wanted.join(", ")}`);
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "verdania-zip-"));
  execFileSync("unzip", ["-q", zip, "-d", site]);
  const { url, stop } = await serve(site);
  const browser = await launch();
  try {
    const page = await openGame(browser, url);
    // The page is the window: at the design size under the menu bar the cells are the desktop's.
    const menubar = await page.$eval("header", (header) => header.getBoundingClientRect().height);
    await page.setViewport({ width: design.width, height: design.height + Math.ceil(menubar) });
    // The garden laid out again for the new size (boardFromPixels then waits for its frame).
    await page.waitForFunction((width) => document.querySelector('[role="gridcell"]').getBoundingClientRect().width
      === width, {}, designCell.width);

    let seen = await boardFromPixels(page);
    const { cells, image } = seen;
    if (cells.width !== designCell.width || cells.height !== designCell.height || cells.left !== 0)
      fail(`cells of ${cells.width} x ${cells.height} at ${cells.left}, not the desktop's ` +
        `${designCell.width} x ${designCell.height} from the left edge`);
    // The strip right of the board belongs to no cell and shows the desktop's background.
    const strip = pixel(image, design.width - 2, Math.round(cells.top + 5)).join();
    if (strip !== background.join())
      fail(`the leftover strip is ${strip}, not the desktop's window colour`);
    if (flowerCount(seen.board) > 0)
      fail(`the garden is not empty at start:\n${seen.board}`);

    // A click on a title opens its menu with nothing highlighted; pointing
    // at the other title moves there.
    const menuState = () => page.evaluate(() => ({
      open: [...document.querySelectorAll('[role="menu"]')].filter((menu) => !menu.hidden).map((menu) => menu.id),
      focused: document.activeElement.getAttribute("role") + ":" + document.activeElement.textContent,
    }));
    await page.click("#MenuItemGame");
    let menus = await menuState();
    if (menus.open.join() !== "MenuItemGame-items" || menus.focused !== "menuitem:Game")
      fail(`a click on Game gives ${JSON.stringify(menus)}`);
    await page.hover("#MenuItemProgram");
    menus = await menuState();
    if (menus.open.join() !== "MenuItemProgram-items")
      fail(`pointing at Program with Game open gives ${JSON.stringify(menus)}`);
    // A click outside closes the menu and does nothing else.
    await page.mouse.click(cells.left + 8.5 * cells.width, cells.top + 5.5 * cells.height);
    menus = await menuState();
    if (menus.open.length || flowerCount(await boardFromNames(page)) > 0)
      fail(`a click beside an open menu gave ${JSON.stringify(menus)} and planted a flower`);

    const pick = async (menu, command) => {
      await page.click(`#${menu}`);
      await page.click(`[data-command="${command}"]`);
      await settled(page);
    };

    // The desktop's moves: Randomize, Step, a click on cell (4, 7).
    await pick("MenuItemGame", "ActionRandomize");
    const randomized = phrases.changed(flowerCount(await boardFromNames(page)));
    if (await announced(page) !== randomized)
      fail(`Randomize announced "${await announced(page)}", not "${randomized}"`);
    await pick("MenuItemGame", "ActionDoStep");
    const stepped = await boardFromNames(page);
    await page.mouse.click(cells.left + 3.5 * cells.width, cells.top + 6.5 * cells.height);
    seen = await boardFromPixels(page);
    if (seen.board !== expected)
      fail(`the board drawn after the moves is not the desktop's:\n${seen.board}\nexpected:\n${expected}`);
    if (await boardFromNames(page) !== expected)
      fail("the cells' names do not tell the board drawn");
    // Every cell shows a whole flower or the background.
    if (seen.worst > 12)
      fail(`a cell is ${seen.worst.toFixed(1)} away from any picture`);
    await page.mouse.click(cells.left + 3.5 * cells.width, cells.top + 6.5 * cells.height);
    if (await boardFromNames(page) !== stepped)
      fail("a second click did not take the flower away again");

    // Playing: one step each interval, a second Start keeps the beat, Stop stops it.
    // The page's own clock times the changes of the cells' names, as polling
    // from the driver is slower in some engines than a step's precision. A
    // step renames its cells a few at a time within half a second: the first
    // renaming after a quiet half second starts a step.
    await page.evaluate(() => {
      window.verdaniaSteps = [];
      let lastChange = -Infinity;
      new MutationObserver(() => {
        const now = performance.now();
        if (now - lastChange > 500)
          window.verdaniaSteps.push(now);
        lastChange = now;
      }).observe(document.querySelector('[role="grid"]'), { subtree: true, attributeFilter: ["aria-label"] });
    });
    const interval = facts.playIntervalMs;
    const stepsSeen = (count) => page.waitForFunction((n) => window.verdaniaSteps.length >= n,
      { timeout: (count + 2) * interval }, count);
    await pick("MenuItemGame", "ActionStartPlay");
    const started = await page.evaluate(() => performance.now());
    await stepsSeen(1);
    // The second Start comes half a beat after a step, where a restarted
    // clock would make the next gap one and a half beats.
    await page.waitForFunction((half) => performance.now() - window.verdaniaSteps[0] >= half, {}, interval / 2);
    await pick("MenuItemGame", "ActionStartPlay");
    await stepsSeen(4);
    const changes = (await page.evaluate(() => window.verdaniaSteps)).map((at) => Math.round(at - started));
    const gaps = changes.slice(1).map((at, i) => at - changes[i]);
    if (changes.length < 4 || changes.length > 5 || gaps.some((gap) => gap < 0.8 * interval || gap > 1.25 * interval))
      fail(`steps at ${changes.join(", ")} ms after Start, not one each ${interval} ms`);

    // About is modal: the garden behind takes no click and keeps growing.
    await pick("MenuItemProgram", "MenuItemAbout");
    // The dialog takes the focus, its text a frame later.
    await page.waitForFunction(() => document.activeElement.id === "Memo1", { timeout: 2000 }).catch(() => {});
    const about = await page.evaluate(() => ({
      open: document.querySelector("dialog").open,
      name: document.querySelector("dialog h2").textContent,
      lines: document.querySelector("textarea").value.split("\n"),
      focused: document.activeElement.id,
    }));
    if (!about.open || about.name !== "About..." || about.focused !== "Memo1")
      fail(`About opened as ${JSON.stringify(about)}`);
    if (about.lines.join("\n") !== facts.aboutText)
      fail("the About text is not the desktop's");
    const underAbout = await boardFromNames(page);
    await page.mouse.click(cells.left + 0.5 * cells.width, cells.top + 9.5 * cells.height);
    await page.keyboard.type("edited ");
    // Until the garden behind has stepped.
    const labels = '[role="gridcell"] button';
    const namesUnderAbout = await page.$$eval(labels, (buttons) => buttons.map((b) => b.ariaLabel).join());
    await page.waitForFunction((selector, before) => [...document.querySelectorAll(selector)]
      .map((b) => b.ariaLabel).join() !== before, { timeout: 3 * interval }, labels, namesUnderAbout).catch(() => {});
    const afterAbout = await page.evaluate(() => [document.querySelector("dialog").open,
      document.querySelector("textarea").value.startsWith("edited ")]);
    if (!afterAbout[0] || !afterAbout[1])
      fail("a click behind About closed it or took the keyboard away from its text");
    if (await boardFromNames(page) === underAbout)
      fail("the garden did not grow behind About");
    await page.keyboard.press("Escape");
    if (await page.$eval("dialog", (dialog) => dialog.open))
      fail("Escape did not close About");
    // Each opening shows the text as it ships; its button closes it too.
    await pick("MenuItemProgram", "MenuItemAbout");
    if ((await page.$eval("textarea", (memo) => memo.value)).startsWith("edited "))
      fail("About kept the text typed into it before");
    await page.click("#AboutClose");
    if (await page.$eval("dialog", (dialog) => dialog.open))
      fail("the Close button did not close About");

    await pick("MenuItemGame", "ActionStopPlay");
    const stopped = await boardFromNames(page);
    // Nothing to wait for but time: two beats of the clock.
    await sleep(2.2 * interval);
    if (await boardFromNames(page) !== stopped)
      fail("the garden still grows after Game > Stop");
    await pick("MenuItemGame", "ActionClear");
    if (flowerCount(await boardFromNames(page)) > 0 || await announced(page) !== phrases.changed(0))
      fail("Game > Clear left flowers or did not say so");
    await page.check();

    // S&alir, its a marked as on the desktop, ends the game and offers it again.
    const salir = await page.$eval('[data-command="FileExit"]', (item) => item.innerHTML);
    if (salir !== "S<u>a</u>lir")
      fail(`the exit item reads ${salir}`);
    await page.click("#MenuItemProgram");
    await page.click('[data-command="FileExit"]');
    await page.waitForFunction(() => document.documentElement.dataset.state === "ended", { timeout: 5000 }).catch(() => {});
    const ending = await page.evaluate(() => ({ state: document.documentElement.dataset.state,
      text: document.body.innerText, grid: Boolean(document.querySelector('[role="grid"]')) }));
    if (ending.state !== "ended" || !ending.text.includes("The game has ended.") || ending.grid)
      fail(`after S&alir the page is ${JSON.stringify(ending)}`);
    await Promise.all([page.waitForNavigation(), page.click("a")]);
    await page.waitForFunction(() => document.documentElement.dataset.state === "running");
    await page.check();

    // A browser without WebAssembly gets a plain answer instead of a game.
    // WebKit's driver runs no script before the page's own, nor opens a second page.
    if (engine === "webkit")
      return;
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await bare.goto(url);
    await bare.waitForFunction(() => document.documentElement.dataset.state !== undefined);
    const said = await bare.evaluate(() => [document.documentElement.dataset.state, document.body.innerText]);
    if (said[0] !== "unsupported" || !said[1].includes("needs a browser with WebAssembly"))
      fail(`without WebAssembly the page says: ${said[1]}`);
  } finally {
    await browser.close();
    stop();
    fs.rmSync(site, { recursive: true, force: true });
  }
});

// SPDX-License-Identifier: MIT
// Reads and plays the page through the engine's accessibility tree, as a
// screen reader does: a menu bar, a grid named Garden, its rows of named
// cells with their pressed state, a live region, and About as a modal dialog.
// Chromium gives its whole tree over DevTools. Firefox's is searched by role
// and name over WebDriver BiDi (puppeteer's aria queries), WebKit's read per
// element as WebDriver's computed role and label; neither tells the tree's
// shape or a pressed state, so there the rows are counted from the roles the
// cells' elements carry and the state is read from the page.
"use strict";

const { engine, facts, phrases, placeOf, gardenSize, windowViewport, fail, serve, launch, openGame, settled, run } = require("./browser");

// What Firefox and WebKit tell: find(role, name) is an element the engine
// exposes with that role and name, or null; named(role) lists the names of
// all it exposes with that role.
function searcher(page) {
  if (engine === "firefox") {
    const quote = (text) => JSON.stringify(text);
    return {
      find: async (role, name) => page.$(`::-p-aria([role=${quote(role)}][name=${quote(name)}])`),
      named: async (role) => Promise.all((await page.$$(`::-p-aria([role=${quote(role)}])`))
        .map((handle) => handle.evaluate((element) => element.getAttribute("aria-label") || element.textContent.trim()))),
      press: (handle) => handle.evaluate((element) => element.click()),
    };
  }
  const { By } = require("selenium-webdriver");
  const candidates = async () => page.driver.findElements(By.css("[role], button, dialog, textarea, canvas, h1, h2"));
  // WebKit answers an error for an element it keeps out of its tree (the canvas).
  const read = async (element) => {
    try {
      return [await element.getAriaRole(), await element.getAccessibleName()];
    } catch (error) {
      return ["", ""];
    }
  };
  return {
    find: async (role, name) => {
      for (const element of await candidates()) {
        const [r, n] = await read(element);
        if (r === role && n === name && await element.isDisplayed())
          return element;
      }
      return null;
    },
    named: async (role) => {
      const names = [];
      for (const element of await candidates()) {
        const [r, n] = await read(element);
        if (r === role && await element.isDisplayed())
          names.push(n);
      }
      return names;
    },
    press: (element) => page.driver.executeScript("arguments[0].click()", element),
  };
}

async function portable(page) {
  const ax = searcher(page);
  if (!await ax.find("menubar", "Verdania"))
    fail("no menu bar named Verdania");
  const titles = await ax.named("menuitem");
  if (titles.join() !== "Program,Game")
    fail(`the menu items shown are ${titles}`);
  if (!await ax.find("grid", phrases.garden))
    fail(`no grid named ${phrases.garden}`);
  const names = await ax.named("button");
  const wanted = [];
  for (let y = 1; y <= gardenSize; ++y)
    for (let x = 1; x <= gardenSize; ++x)
      wanted.push(phrases.cell(x, y, 0));
  if (names.join("\n") !== wanted.join("\n"))
    fail(`the buttons read:\n${names.slice(0, 3).join("\n")}\n...`);
  const rows = await page.$$eval('[role="grid"] > [role="row"]', (found) => found.map((row) =>
    row.querySelectorAll('[role="gridcell"] > button').length));
  if (rows.length !== gardenSize || rows.some((count) => count !== gardenSize))
    fail(`the garden has ${rows.length} rows of ${rows.join("/")} cells`);
  if ((await ax.named("img")).length || (await ax.named("canvas")).length)
    fail("the drawing is exposed beside the grid");

  // Find a cell by its name, press it, and find it again by its new name.
  await ax.press(await ax.find("button", phrases.cell(5, 3, 0)));
  const found = [];
  for (let kind = 1; kind <= facts.flowers.length; ++kind)
    if (await ax.find("button", phrases.cell(5, 3, kind)))
      found.push(phrases.cell(5, 3, kind));
  if (found.length !== 1)
    fail(`after a press the cell is found as ${found.length} flowers`);
  const pressed = await page.$eval('[role="row"]:nth-child(3) > [role="gridcell"]:nth-child(5) > button',
    (button) => button.getAttribute("aria-pressed"));
  if (pressed !== "true")
    fail(`the pressed cell is pressed ${pressed}`);
  const status = await page.$eval('[role="status"]', (region) => [region.textContent.trim(),
    getComputedStyle(region).display, region.getAttribute("aria-live") || "polite"]);
  // The cell's own state tells the change: the live region would say it twice.
  if (status[0].includes(found[0]) || status[1] === "none")
    fail(`the live region says "${status[0]}"`);

  // The menus from the tree: Game > Randomize, then Program > About....
  await ax.press(await ax.find("menuitem", "Game"));
  if (!await ax.find("menu", "Game"))
    fail("Game opened no menu named Game");
  const items = await ax.named("menuitem");
  if (items.join() !== "Program,Game,Clear,Randomize,Step,Start,Stop")
    fail(`with Game open the menu items are ${items}`);
  await ax.press(await ax.find("menuitem", "Randomize"));
  await settled(page);
  const planted = (await ax.named("button")).filter((name) => (placeOf(name) || {}).kind !== 0).length;
  const summary = await page.$eval('[role="status"]', (region) => region.textContent.trim());
  if (planted < 20 || summary !== phrases.changed(planted))
    fail(`after Randomize with ${planted} flowers the live region says "${summary}"`);

  await ax.press(await ax.find("menuitem", "Program"));
  await ax.press(await ax.find("menuitem", "About"));
  // "About..." on screen, "About" to a listener, with no "dot dot dot".
  if (!await ax.find("dialog", "About"))
    fail("About is not a dialog named About");
  if (!await ax.find("textbox", "About"))
    fail("About's text is not a text box named About");
  // Neither driver tells modality: the page behind is read as the engine
  // sees it, inert under a modal dialog.
  const modal = await page.evaluate(() => document.querySelector("dialog").matches(":modal"));
  if (!modal)
    fail("About is not modal");
}

run(`the page reads and plays from the accessibility tree in ${engine}`, async () => {
  const { url, stop } = await serve();
  const browser = await launch({ viewport: windowViewport });
  try {
    if (engine !== "chromium") {
      const page = await openGame(browser, url);
      await portable(page);
      await page.check();
      return;
    }
    const page = await openGame(browser, url);
    const cdp = await page.createCDPSession();
    await cdp.send("Accessibility.enable");
    const tree = async () => {
      const { nodes } = await cdp.send("Accessibility.getFullAXTree");
      const byId = new Map(nodes.map((node) => [node.nodeId, node]));
      const shown = nodes.filter((node) => !node.ignored);
      const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
      const children = (node, role) => (node.childIds || []).map((id) => byId.get(id))
        .flatMap((child) => (child.ignored || child.role.value === "generic" ? children(child, role) : [child]))
        .filter((child) => !role || child.role.value === role);
      const find = (role, name) => shown.find((node) => node.role.value === role &&
        (name === undefined || (name instanceof RegExp ? name.test(node.name?.value) : node.name?.value === name)));
      return { shown, property, children, find };
    };
    // What an assistive technology's press does: the element's default action.
    const press = async (node) => {
      const { object } = await cdp.send("DOM.resolveNode", { backendNodeId: node.backendDOMNodeId });
      await cdp.send("Runtime.callFunctionOn", { objectId: object.objectId, functionDeclaration: "function () { this.click(); }" });
    };

    let t = await tree();
    const menubar = t.find("menubar");
    const titles = menubar && t.children(menubar, "menuitem").map((node) => node.name.value);
    if (!titles || titles.join() !== "Program,Game")
      fail(`the menu bar holds ${titles}`);
    if (t.shown.some((node) => node.role.value === "canvas" || node.role.value === "image"))
      fail("the drawing is exposed beside the grid");
    const grid = t.find("grid", "Garden");
    if (!grid)
      fail("no grid named Garden");
    const rows = t.children(grid, "row");
    const cells = rows.map((row) => t.children(row, "gridcell"));
    if (rows.length !== gardenSize || cells.some((row) => row.length !== gardenSize))
      fail(`the garden has ${rows.length} rows of ${cells.map((row) => row.length).join("/")} cells`);
    const buttons = cells.flat().map((cell) => t.children(cell)[0]);
    const names = buttons.map((button) => `${button.role.value} ${button.name.value} ${t.property(button, "pressed")}`);
    const wanted = [];
    for (let y = 1; y <= gardenSize; ++y)
      for (let x = 1; x <= gardenSize; ++x)
        wanted.push(`button ${phrases.cell(x, y, 0)} false`);
    if (names.join("\n") !== wanted.join("\n"))
      fail(`the cells read:\n${names.slice(0, 3).join("\n")}\n...`);

    // Find a cell by its name, press it, and read its new name and state.
    const target = t.find("button", phrases.cell(5, 3, 0));
    await press(target);
    t = await tree();
    const pressed = t.shown.find((node) => node.backendDOMNodeId === target.backendDOMNodeId);
    const place = placeOf(pressed.name.value);
    if (!place || place.x !== 5 || place.y !== 3 || place.kind === 0 || t.property(pressed, "pressed") !== "true")
      fail(`after a press the cell reads "${pressed.name.value}", pressed ${t.property(pressed, "pressed")}`);
    const status = t.find("status");
    const said = status && t.children(status).map((node) => node.name?.value).join("").trim();
    // The cell's own state tells the change: the live region would say it twice.
    if (t.property(status, "live") !== "polite" || said.includes(pressed.name.value))
      fail(`the live region says "${said}"`);

    // The menus from the tree: Game > Randomize, then Program > About....
    await press(t.find("menuitem", "Game"));
    t = await tree();
    const menu = t.find("menu", "Game");
    if (!menu || t.children(menu, "menuitem").map((node) => node.name.value).join() !== "Clear,Randomize,Step,Start,Stop")
      fail("the Game menu does not read Clear, Randomize, Step, Start, Stop");
    await press(t.find("menuitem", "Randomize"));
    await settled(page);
    t = await tree();
    const count = t.shown.filter((node) => node.role.value === "button" && (placeOf(node.name.value) || {}).kind > 0)
      .length;
    const summary = t.children(t.find("status")).map((node) => node.name?.value).join("").trim();
    if (summary !== phrases.changed(count))
      fail(`after Randomize with ${count} flowers the live region says "${summary}"`);

    await press(t.find("menuitem", "Program"));
    await press((await tree()).find("menuitem", "About"));
    t = await tree();
    // "About..." on screen, "About" to a listener, with no "dot dot dot".
    const dialog = t.find("dialog", "About");
    if (!dialog || t.property(dialog, "modal") !== true)
      fail("About is not a modal dialog named About");
    if (!t.find("textbox", "About"))
      fail("About's text is not an editable text box");
    if (t.find("grid") || t.find("menubar"))
      fail("the page behind About is still exposed");
    await page.check();
  } finally {
    await browser.close();
    stop();
  }
});

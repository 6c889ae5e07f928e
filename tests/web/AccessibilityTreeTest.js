// SPDX-License-Identifier: MIT
// Reads and plays the page through Chromium's accessibility tree, as a
// screen reader does: a menu bar, a grid named Garden of 10 rows of 10 named
// cells with their pressed state, a live region, and About as a modal dialog.
"use strict";

const { windowViewport, fail, serve, launch, openGame, settled, run } = require("./browser");

run("the page reads and plays from the accessibility tree", async () => {
  const { url, stop } = await serve();
  const browser = await launch({ viewport: windowViewport });
  try {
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
    if (rows.length !== 10 || cells.some((row) => row.length !== 10))
      fail(`the garden has ${rows.length} rows of ${cells.map((row) => row.length).join("/")} cells`);
    const buttons = cells.flat().map((cell) => t.children(cell)[0]);
    const names = buttons.map((button) => `${button.role.value} ${button.name.value} ${t.property(button, "pressed")}`);
    const wanted = [];
    for (let y = 1; y <= 10; ++y)
      for (let x = 1; x <= 10; ++x)
        wanted.push(`button Row ${y}, column ${x}: empty false`);
    if (names.join("\n") !== wanted.join("\n"))
      fail(`the cells read:\n${names.slice(0, 3).join("\n")}\n...`);

    // Find a cell by its name, press it, and read its new name and state.
    const target = t.find("button", "Row 3, column 5: empty");
    await press(target);
    t = await tree();
    const pressed = t.shown.find((node) => node.backendDOMNodeId === target.backendDOMNodeId);
    const flowers = JSON.parse(await page.$eval("#facts", (facts) => facts.textContent)).flowers;
    const flower = pressed.name.value.replace("Row 3, column 5: ", "");
    if (!flowers.includes(flower) || t.property(pressed, "pressed") !== "true")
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
    const count = t.shown.filter((node) => node.role.value === "button" && !/: empty$/.test(node.name.value)).length;
    const summary = t.children(t.find("status")).map((node) => node.name?.value).join("").trim();
    if (summary !== `${count} flowers`)
      fail(`after Randomize with ${count} flowers the live region says "${summary}"`);

    await press(t.find("menuitem", "Program"));
    await press((await tree()).find("menuitem", "About..."));
    t = await tree();
    const dialog = t.find("dialog", "About...");
    if (!dialog || t.property(dialog, "modal") !== true)
      fail("About is not a modal dialog named About...");
    if (!t.find("textbox", "About..."))
      fail("About's text is not an editable text box");
    if (t.find("grid") || t.find("menubar"))
      fail("the page behind About is still exposed");
    page.check();
  } finally {
    await browser.close();
    stop();
  }
});

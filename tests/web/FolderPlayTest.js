// SPDX-License-Identifier: MIT
// The zip unpacked and its index.html opened from the folder (file://), as
// many players do: the game starts and plays with no server. A page whose
// start-up fails (here a damaged module) says so in plain words instead of
// leaving a dead garden.
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");
const { engine, windowViewport, sleep, fail, launch, openGame, boardFromNames, boardFromPixels, flowerCount,
  run } = require("./browser");

run(`the zip plays from its folder in ${engine}`, async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "verdania-folder-"));
  execFileSync("unzip", ["-q", process.env.VERDANIA_ZIP, "-d", path.join(folder, "game")]);
  // The same folder with its module damaged, as a broken download might leave it.
  fs.cpSync(path.join(folder, "game"), path.join(folder, "broken"), { recursive: true });
  const index = path.join(folder, "broken", "index.html");
  const page = fs.readFileSync(index, "utf8");
  const damaged = page.replace(/(<script type="application\/wasm\+base64" id="model">)[^<]{16}/, "$1AGFzbQEAAAABBQFgAAF/");
  if (damaged === page)
    fail("the page holds no module to damage");
  fs.writeFileSync(index, damaged);

  const browser = await launch({ viewport: windowViewport });
  try {
    const game = await openGame(browser, pathToFileURL(path.join(folder, "game", "index.html")).href);
    await game.click("#MenuItemGame");
    await game.click('[data-command="ActionRandomize"]');
    await sleep(300);
    const seen = await boardFromPixels(game);
    const named = await boardFromNames(game);
    if (flowerCount(named) < 20 || seen.board !== named || seen.worst > 12)
      fail(`from the folder, Randomize drew\n${seen.board}\nwhile the cells name\n${named}`);
    // A click plants a flower or takes one away.
    const { cells } = seen;
    await game.mouse.click(cells.left + 4.5 * cells.width, cells.top + 2.5 * cells.height);
    await sleep(200);
    const after = (await boardFromNames(game)).split(/\s+/), before = named.split(/\s+/);
    if ((after[24] === "0") === (before[24] === "0"))
      fail("a click on row 3, column 5 changed nothing");
    await game.check();

    await game.goto(pathToFileURL(index).href);
    await game.waitForFunction(() => document.documentElement.dataset.state !== undefined, { timeout: 15000 })
      .catch(() => fail("the damaged page neither ran nor said anything"));
    const said = await game.evaluate(() => [document.documentElement.dataset.state,
      document.querySelector("main").innerText.trim(), document.querySelector("header").hidden]);
    if (said[0] !== "failed" || !/^Verdania could not start\. .+\s+What went wrong: .+/.test(said[1]) || !said[2])
      fail(`with a damaged module the page is ${said[0]} and says "${said[1]}", its menus hidden: ${said[2]}`);
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

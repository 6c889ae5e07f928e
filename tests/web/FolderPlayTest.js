// SPDX-License-Identifier: MIT
// The zip unpacked and its index.html opened from the folder (file://), as
// many players do: the game starts and plays with no server. A page whose
// start-up fails (a damaged module, or the page cut short as a broken
// download leaves it) says so in plain words instead of leaving a dead
// garden and menus that do nothing.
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
  // Damaged copies of the page beside it, as a broken download might leave it.
  const page = fs.readFileSync(path.join(folder, "game", "index.html"), "utf8");
  const script = page.lastIndexOf("<script>"), model = page.indexOf('id="model">');
  const damaged = {
    "a damaged module": page.replace(/(<script type="application\/wasm\+base64" id="model">)[^<]{16}/,
      "$1AGFzbQEAAAABBQFgAAF/"),
    "the script cut in its middle": page.slice(0, Math.round((script + page.length) / 2)),
    "the script missing": page.slice(0, script),
    "the page cut inside its module": page.slice(0, model + 2000),
  };
  if (damaged["a damaged module"] === page || script < 0 || model < 0)
    fail("the page holds no module or script to damage");
  const damagedFiles = Object.entries(damaged).map(([what, text], index) => {
    const file = path.join(folder, "game", `damaged-${index}.html`);
    fs.writeFileSync(file, text);
    return [what, file];
  });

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

    const problems = [];
    for (const [what, file] of damagedFiles) {
      await game.goto(pathToFileURL(file).href);
      const told = await game.waitForFunction(() => document.documentElement.dataset.state !== undefined,
        { timeout: 15000 }).then(() => true, () => false);
      const said = await game.evaluate(() => [document.documentElement.dataset.state,
        (document.querySelector("main") || document.body).innerText.trim(),
        [...document.querySelectorAll("header")].every((header) => header.hidden)]);
      if (!told || said[0] !== "failed" || !/^Verdania could not start\. .+\s+What went wrong: .+/.test(said[1]) ||
          !said[2])
        problems.push(`with ${what} the page is ${said[0]} and says "${said[1].slice(0, 120)}", its menus hidden: ${said[2]}`);
    }
    if (problems.length)
      fail(problems.join("\n"));
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

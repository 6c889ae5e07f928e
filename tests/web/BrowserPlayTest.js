// SPDX-License-Identifier: MIT
// Plays the browser build as a player would: unpacks the zip, serves it on
// 127.0.0.1, opens it in headless Chromium and drives the game with the mouse,
// reading the garden back from screenshots the way the desktop tests do.
// Usage: node BrowserPlayTest.js <verdania-*-web.zip> <flowers folder> <expected board>
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { serve, launch } = require("./browser");

const [zip, flowers, expectedFile] = process.argv.slice(2);
const design = { width: 553, height: 330 };
const shots = process.env.VERDANIA_SHOTS;

function fail(message) {
  throw new Error(message);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- Pixels: ImageMagick turns a screenshot into raw RGB ---
function decode(png) {
  const width = Number(execFileSync("identify", ["-format", "%w", "png:-"], { input: png }));
  return { width, rgb: execFileSync("convert", ["png:-", "-depth", "8", "rgb:-"], { input: png }) };
}

function pixel(image, x, y) {
  const at = (y * image.width + x) * 3;
  return [image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]];
}

// Mean colours of 5 x 3 blocks of a rectangle, as `convert -scale 5x3!` makes them.
function blocks(image, left, top, width, height) {
  const means = [];
  for (let j = 0; j < 3; ++j) {
    for (let i = 0; i < 5; ++i) {
      const x0 = left + Math.floor((i * width) / 5), x1 = left + Math.floor(((i + 1) * width) / 5);
      const y0 = top + Math.floor((j * height) / 3), y1 = top + Math.floor(((j + 1) * height) / 3);
      const sum = [0, 0, 0];
      for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x)
          pixel(image, x, y).forEach((value, c) => { sum[c] += value; });
      const count = (x1 - x0) * (y1 - y0);
      means.push(...sum.map((value) => value / count));
    }
  }
  return means;
}

// --- The game's layout in the page ---
class Garden {
  constructor(viewport, menubar) {
    this.menubar = menubar;
    // The garden fills the page under the menu bar in whole-pixel cells.
    this.cellWidth = Math.floor(viewport.width / 10);
    this.cellHeight = Math.floor((viewport.height - menubar) / 10);
    const size = `${this.cellWidth}x${this.cellHeight}!`;
    this.references = [1, 2, 3, 4, 5, 6].map((kind) => [...execFileSync("convert",
      [path.join(flowers, `flower${kind}.png`), "-resize", size, "-scale", "5x3!", "-depth", "8", "rgb:-"])]);
  }

  cellCentre(x, y) {
    return [(x - 0.5) * this.cellWidth, this.menubar + (y - 0.5) * this.cellHeight];
  }

  // Kind 0-6 of every cell, and how far the worst cell is from its best match.
  read(image) {
    const background = pixel(image, image.width - 1, this.menubar + 2);
    const references = [Array(5 * 3).fill(background).flat(), ...this.references];
    const rows = [];
    const distances = [];
    for (let y = 0; y < 10; ++y) {
      const row = [];
      for (let x = 0; x < 10; ++x) {
        const seen = blocks(image, x * this.cellWidth, this.menubar + y * this.cellHeight,
          this.cellWidth, this.cellHeight);
        let best = 0, bestDistance = Infinity;
        references.forEach((reference, kind) => {
          const distance = seen.reduce((sum, value, i) => sum + (value - reference[i]) ** 2, 0);
          if (distance < bestDistance) {
            best = kind;
            bestDistance = distance;
          }
        });
        row.push(best);
        distances.push(bestDistance);
      }
      rows.push(row.join(" "));
    }
    return { board: rows.join("\n"), distances };
  }
}

// Rows of one colour across the page that is not the background's: the menu bar's lower edge.
function findMenubar(image, height) {
  const background = pixel(image, image.width - 1, height - 1).join();
  for (let y = 1; y < 80; ++y) {
    const first = pixel(image, 0, y).join();
    let uniform = true;
    for (let x = 1; x < image.width && uniform; ++x)
      uniform = pixel(image, x, y).join() === first;
    if (uniform && first !== background)
      return y + 1;
  }
  fail("no menu bar above the garden");
}

// The menu titles are the dark runs across the menu bar, as on the desktop.
function findMenus(image, menubar) {
  const titles = [];
  let first = -1, last = -1;
  for (let x = 0; x < image.width; ++x) {
    let darkest = 255;
    for (let y = 0; y < menubar - 1; ++y)
      darkest = Math.min(darkest, ...pixel(image, x, y));
    if (darkest >= 110)
      continue;
    if (first >= 0 && x - last > 8) {
      titles.push((first + last) / 2);
      first = -1;
    }
    if (first < 0)
      first = x;
    last = x;
  }
  if (first >= 0)
    titles.push((first + last) / 2);
  if (titles.length !== 2)
    fail(`found ${titles.length} menu titles, not Program and Game`);
  return { program: titles[0], game: titles[1] };
}

async function main() {
  const expected = fs.readFileSync(expectedFile, "utf8").trim();
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "verdania-web-"));
  const entries = execFileSync("unzip", ["-Z1", zip], { encoding: "utf8" }).trim().split("\n").sort();
  const wanted = ["LICENSE", "THIRD-PARTY-NOTICES.txt", "index.html", "verdania-loader.js", "verdania.js",
    "verdania.png", "verdania.wasm"];
  if (entries.join() !== wanted.join())
    fail(`the zip holds ${entries.join(", ")}, not ${wanted.join(", ")}`);
  execFileSync("unzip", ["-q", zip, "-d", site]);

  const { server, url } = await serve([site]);
  let viewport = { width: design.width, height: 400 };
  const browser = await launch(viewport);
  const problems = [];
  let step = 0;
  try {
    const page = await browser.newPage();
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("console", (message) => {
      if (message.type() === "error")
        problems.push(`console error: ${message.text()}`);
    });
    page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
    const check = () => {
      if (problems.length)
        fail(problems.join("; "));
    };

    const shot = async (name) => {
      const png = await page.screenshot({ type: "png" });
      if (shots) {
        fs.mkdirSync(shots, { recursive: true });
        fs.writeFileSync(path.join(shots, `${String(++step).padStart(2, "0")}-${name}.png`), png);
      }
      return decode(png);
    };

    await page.goto(url);
    if ((await page.title()) !== "Verdania")
      fail(`the page is titled ${await page.title()}`);
    await page.waitForFunction(() => window.verdaniaState !== undefined, { timeout: 60000, polling: 50 });
    if ((await page.evaluate(() => window.verdaniaState)) !== "running")
      fail(`the game did not start: ${await page.evaluate(() => document.body.innerText)}`);
    // The first frame: a menu bar drawn over the canvas.
    let image;
    let menubar;
    for (let tries = 0; ; ++tries) {
      await sleep(250);
      image = await shot("start");
      try {
        menubar = findMenubar(image, viewport.height);
        break;
      } catch (error) {
        if (tries > 120)
          throw error;
      }
    }
    await sleep(500);
    image = await shot("start");
    let garden = new Garden(viewport, menubar);
    const menus = findMenus(image, menubar);
    let state = garden.read(image);
    if (/[1-6]/.test(state.board))
      fail(`the garden is not empty at start:\n${state.board}`);
    check();

    // Waits until the board reads differently from `before`, then reads it settled.
    const awaitChange = async (before, what) => {
      for (let tries = 0; tries < 50; ++tries) {
        await sleep(100);
        const now = garden.read(await shot("waiting"));
        if (now.board !== before) {
          await sleep(300);
          return garden.read(await shot(what.replace(/\W+/g, "-")));
        }
      }
      fail(`nothing changed after ${what}`);
    };

    // Opens a menu on a still garden and finds its popup as what changed under
    // the menu bar, then closes it again; popups open in the same place each time.
    const measure = async (titleX, count) => {
      const before = await shot("menu-closed");
      await page.mouse.click(titleX, menubar / 2);
      let box = null;
      for (let tries = 0; tries < 50 && !box; ++tries) {
        await sleep(100);
        const open = await shot("menu-open");
        let left = Infinity, right = -1, top = Infinity, bottom = -1;
        for (let y = menubar; y < viewport.height; ++y)
          for (let x = 0; x < open.width; ++x)
            if (pixel(open, x, y).join() !== pixel(before, x, y).join()) {
              left = Math.min(left, x); right = Math.max(right, x);
              top = Math.min(top, y); bottom = Math.max(bottom, y);
            }
        // A popup is taller than one entry per line; anything smaller is still being drawn.
        if (bottom - top > count * 12)
          box = { left, right, top, bottom };
      }
      if (!box)
        fail("the menu did not open");
      await page.keyboard.press("Escape");
      await sleep(300);
      if (garden.read(await shot("menu-closed")).board !== garden.read(before).board)
        fail("the menu did not close on Escape");
      return box;
    };
    const popups = { [menus.program]: await measure(menus.program, 2), [menus.game]: await measure(menus.game, 5) };

    // Opens a menu and picks its entry `item` of `count`.
    const pick = async (titleX, item, count) => {
      const box = popups[titleX];
      const before = await shot("menu-closed");
      await page.mouse.click(titleX, menubar / 2);
      await sleep(300);
      const open = await shot("menu-open");
      if (pixel(open, box.left + 2, box.top + 2).join() === pixel(before, box.left + 2, box.top + 2).join() &&
          pixel(open, box.right - 2, box.bottom - 2).join() === pixel(before, box.right - 2, box.bottom - 2).join())
        fail("the menu did not open");
      const itemHeight = (box.bottom - box.top + 1) / count;
      await page.mouse.click((box.left + box.right) / 2, box.top + itemHeight * (item - 0.5));
    };
    const game = (item) => pick(menus.game, item, 5);

    await game(2);
    const randomized = await awaitChange(state.board, "Game > Randomize");
    if ((randomized.board.match(/[1-6]/g) || []).length <= 20)
      fail(`Randomize planted too few flowers:\n${randomized.board}`);

    // The page is the window: at the desktop's design size the cells are the desktop's.
    viewport = { width: design.width, height: design.height + menubar };
    await page.setViewport(viewport);
    garden = new Garden(viewport, menubar);
    await sleep(1000);
    state = garden.read(await shot("resized"));
    if (state.board !== randomized.board)
      fail(`the garden changed with the page's size:\n${state.board}`);

    await game(3);
    const stepped = await awaitChange(state.board, "Game > Step");

    const clickCell = (x, y) => page.mouse.click(...garden.cellCentre(x, y));
    const cellOf = (board, x, y) => board.split("\n")[y - 1].split(" ")[x - 1];
    const otherCells = (board, x, y) => board.split("\n").map((row, j) =>
      row.split(" ").filter((_, i) => i !== x - 1 || j !== y - 1).join(" ")).join("\n");
    const [cx, cy] = [4, 7];
    await clickCell(cx, cy);
    const clicked = await awaitChange(stepped.board, `a click on cell ${cx},${cy}`);
    if ((cellOf(stepped.board, cx, cy) === "0") === (cellOf(clicked.board, cx, cy) === "0"))
      fail(`cell ${cx},${cy} went from ${cellOf(stepped.board, cx, cy)} to ${cellOf(clicked.board, cx, cy)}`);
    if (otherCells(stepped.board, cx, cy) !== otherCells(clicked.board, cx, cy))
      fail("the click changed another cell");
    if (clicked.board !== expected)
      fail(`the board after the moves is not the pinned one:\n${clicked.board}\nexpected:\n${expected}`);
    await clickCell(cx, cy);
    const restored = await awaitChange(clicked.board, "a second click");
    if ((cellOf(restored.board, cx, cy) === "0") !== (cellOf(stepped.board, cx, cy) === "0") ||
        otherCells(restored.board, cx, cy) !== otherCells(stepped.board, cx, cy))
      fail(`the second click did not toggle the cell back:\n${restored.board}`);
    // Every cell shows a whole flower or the background: the worst match sets the bar.
    const clean = Math.max(...restored.distances) * 2 + 2000;

    // Playing: about one step a second.
    await game(4);
    const started = Date.now();
    const changes = [];
    let last = restored.board;
    while (Date.now() - started < 4500) {
      await sleep(100);
      const now = garden.read(await shot("playing")).board;
      if (now !== last) {
        changes.push(Date.now() - started);
        last = now;
      }
    }
    const gaps = changes.slice(1).map((at, i) => at - changes[i]);
    if (changes.length < 3 || changes.length > 6 || gaps.some((gap) => gap < 600 || gap > 1500))
      fail(`steps at ${changes.join(", ")} ms after Start, not one a second`);

    // About is modal over the garden, which keeps growing behind it.
    await pick(menus.program, 1, 2);
    await sleep(700);
    const under = garden.read(await shot("about"));
    const covered = under.distances.map((distance, i) => (distance > clean ? i : -1)).filter((i) => i >= 0);
    if (covered.length < 4)
      fail("About did not open over the garden");
    await sleep(2200);
    const later = garden.read(await shot("about-later"));
    const grew = under.distances.some((_, i) => !covered.includes(i) && later.distances[i] <= clean &&
      under.board.split(/\s+/)[i] !== later.board.split(/\s+/)[i]);
    if (!grew)
      fail("the garden did not grow behind About");
    await page.mouse.click(...garden.cellCentre(1, 10));
    await sleep(300);
    const blocked = garden.read(await shot("about-click"));
    if (Math.max(...blocked.distances) <= clean)
      fail("a click on the garden closed About: it is not modal");
    await page.keyboard.press("Escape");
    await sleep(500);
    const closed = garden.read(await shot("about-closed"));
    if (Math.max(...closed.distances) > clean)
      fail("Escape did not close About");

    await game(5);
    await sleep(1200);
    const stopped = garden.read(await shot("stopped")).board;
    await sleep(2200);
    if (garden.read(await shot("still")).board !== stopped)
      fail("the garden still grows after Game > Stop");

    await game(1);
    const cleared = await awaitChange(stopped, "Game > Clear");
    if (/[1-6]/.test(cleared.board))
      fail(`Game > Clear left flowers:\n${cleared.board}`);
    check();

    // S&alir ends the program and leaves a page that can start it again.
    await pick(menus.program, 2, 2);
    await page.waitForFunction(() => window.verdaniaState === "ended", { timeout: 10000, polling: 100 })
      .catch(() => fail("S&alir did not end the game"));
    const ending = await page.evaluate(() => ({
      text: document.body.innerText,
      link: document.querySelector("a")?.getAttribute("href"),
    }));
    if (!/The game has ended/.test(ending.text) || !ending.link)
      fail(`the page after S&alir says: ${ending.text}`);
    await shot("ended");
    check();

    // A browser without WebAssembly or WebGL gets a plain answer instead of a game.
    for (const [feature, remove] of [
      ["WebAssembly", () => { delete window.WebAssembly; }],
      ["WebGL", () => { HTMLCanvasElement.prototype.getContext = () => null; }],
    ]) {
      const bare = await browser.newPage();
      await bare.evaluateOnNewDocument(remove);
      await bare.goto(url);
      await bare.waitForFunction(() => window.verdaniaState !== undefined, { timeout: 10000, polling: 50 });
      const said = await bare.evaluate(() => [window.verdaniaState, document.body.innerText]);
      if (said[0] !== "unsupported" || !said[1].includes(`needs a browser with ${feature}`))
        fail(`without ${feature} the page says: ${said[1]}`);
      await bare.close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
  console.log("PASS: the browser game loads, plays, shows About and ends as on the desktop");
}

main().catch((error) => {
  console.error(`FAIL: ${error.message}`);
  process.exit(1);
});

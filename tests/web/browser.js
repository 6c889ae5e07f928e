// SPDX-License-Identifier: MIT
// What the browser tests share: the page served by scripts/serve-web.py,
// headless Chromium under puppeteer-core, and the page's garden read back.
"use strict";

const { execFileSync, spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const readline = require("readline");
const puppeteer = require("puppeteer-core");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The facts configure wrote into the build folder, as the page was made from them.
const facts = JSON.parse(fs.readFileSync(process.env.VERDANIA_FACTS || fail("VERDANIA_FACTS is not set"), "utf8"));
// The desktop garden's client area and its cell, the garden being 10 x 10.
const design = { width: facts.designWidth, height: facts.designHeight };
const designCell = { width: Math.floor(design.width / 10), height: Math.floor(design.height / 10) };
// The window: the design size under the page's 25-pixel menu bar.
const windowViewport = { width: design.width, height: design.height + 25 };

function fail(message) {
  throw new Error(message);
}

// Serves a folder (the built page by default) as players get it; resolves
// to its address and a way to stop it.
async function serve(folder = process.env.VERDANIA_SITE, port = 0) {
  const server = spawn("python3", [process.env.VERDANIA_SERVER, folder, String(port)],
    { stdio: ["ignore", "pipe", "inherit"] });
  const line = await new Promise((resolve, reject) => {
    readline.createInterface({ input: server.stdout }).once("line", resolve);
    server.once("exit", (code) => reject(new Error(`the server exited with ${code}`)));
  });
  const stopped = new Promise((resolve) => server.once("exit", resolve));
  return { url: line.trim(), stop: () => { server.kill(); return stopped; } };
}

function findChromium() {
  if (process.env.VERDANIA_CHROMIUM)
    return process.env.VERDANIA_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter))
    for (const name of ["chromium", "chromium-browser"])
      if (fs.existsSync(path.join(dir, name)))
        return path.join(dir, name);
  fail("no chromium on PATH; set VERDANIA_CHROMIUM");
}

// A fresh profile each time, and nothing that talks to the network by itself.
async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "verdania-chromium-"));
  const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic"];
  // Chromium refuses its sandbox to root.
  if (process.getuid?.() === 0)
    args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    // The window's width, with room to spare under the garden.
    defaultViewport: options.viewport || { width: design.width, height: design.height + 70 },
    args,
  });
  browser.process().once("exit", () => fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }));
  return browser;
}

// Opens the game and waits for its first frame; page errors fail the test.
async function openGame(browser, url, options = {}) {
  const page = await browser.newPage();
  if (options.viewport)
    await page.emulate({ viewport: options.viewport, userAgent: await browser.userAgent() });
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error")
      problems.push(`console error: ${message.text()}`);
  });
  page.check = () => {
    if (problems.length)
      fail(problems.join("; "));
  };
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.state === "running", { timeout: 30000 });
  return page;
}

// The garden as the grid tells it: kind names per cell, rows top to bottom.
async function cellNames(page) {
  await settled(page);
  return page.$$eval('[role="gridcell"] button', (buttons) => buttons.map((b) => b.getAttribute("aria-label")));
}

// The board as the model holds it, read through the cells' names: 0 for
// empty, else the kind's number in picture order.
async function boardFromNames(page) {
  const names = await cellNames(page);
  const kinds = facts.flowers;
  const rows = [];
  for (let y = 0; y < 10; ++y)
    rows.push(names.slice(y * 10, y * 10 + 10).map((name) => {
      const flower = name.replace(/^Row \d+, column \d+: /, "");
      return flower === "empty" ? 0 : kinds.indexOf(flower) + 1;
    }).join(" "));
  return rows.join("\n");
}

// How many flowers a board, as the two readers above give it, holds.
function flowerCount(board) {
  return board.split(/\s+/).filter((kind) => kind !== "0").length;
}

// --- Pixels: what the canvas shows, read as the desktop tests read a window ---
function decode(png) {
  const width = Number(execFileSync("identify", ["-format", "%w", "png:-"], { input: png }));
  return { width, rgb: execFileSync("convert", ["png:-", "-depth", "8", "rgb:-"], { input: png, maxBuffer: 1 << 28 }) };
}

function pixel(image, x, y) {
  const at = (y * image.width + x) * 3;
  return [image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]];
}

// How many pixels differ between two screenshots of the same size.
function differingPixels(a, b) {
  const one = decode(a), two = decode(b);
  let count = 0;
  for (let at = 0; at + 2 < Math.min(one.rgb.length, two.rgb.length); at += 3)
    if (one.rgb[at] !== two.rgb[at] || one.rgb[at + 1] !== two.rgb[at + 1] || one.rgb[at + 2] !== two.rgb[at + 2])
      ++count;
  return count;
}

// Mean colours of 5 x 3 blocks of a rectangle.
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

// Where the page put the garden's cells, in page pixels.
async function geometry(page) {
  return page.evaluate(() => {
    const cells = [...document.querySelectorAll('[role="gridcell"]')].map((cell) => cell.getBoundingClientRect());
    return { left: cells[0].left, top: cells[0].top, width: cells[0].width, height: cells[0].height,
      right: cells[99].right, bottom: cells[99].bottom };
  });
}

// Reads the board from a screenshot: each cell matched to the background or
// to one of the flower pictures scaled to the cell, as the desktop draws them.
async function boardFromPixels(page, background = [239, 239, 239]) {
  const css = await geometry(page);
  const image = decode(await page.screenshot({ type: "png" }));
  // Screenshots are in device pixels.
  const scale = image.width / (await page.evaluate(() => window.innerWidth));
  const cells = { left: css.left * scale, top: css.top * scale, width: css.width * scale, height: css.height * scale };
  const size = `${cells.width}x${cells.height}!`;
  const references = [Array(5 * 3).fill(background).flat(), ...facts.flowers.map((_, index) =>
    [...execFileSync("convert", [path.join(process.env.VERDANIA_FLOWERS, `flower${index + 1}.png`),
      "-resize", size, "-scale", "5x3!", "-depth", "8", "rgb:-"])])];
  const rows = [];
  let worst = 0;
  for (let y = 0; y < 10; ++y) {
    const row = [];
    for (let x = 0; x < 10; ++x) {
      const seen = blocks(image, cells.left + x * cells.width, cells.top + y * cells.height, cells.width, cells.height);
      let best = 0, bestDistance = Infinity;
      references.forEach((reference, kind) => {
        const distance = Math.sqrt(seen.reduce((sum, value, i) => sum + (value - reference[i]) ** 2, 0) / seen.length);
        if (distance < bestDistance) {
          best = kind;
          bestDistance = distance;
        }
      });
      row.push(best);
      worst = Math.max(worst, bestDistance);
    }
    rows.push(row.join(" "));
  }
  return { board: rows.join("\n"), worst, image, cells: css };
}

async function announced(page) {
  await settled(page);
  return page.$eval('[role="status"]', (status) => status.textContent.trim());
}

// Until the page has said what a command changed and named every cell anew,
// which it does a few cells at a time.
async function settled(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.waitForFunction(() => !document.getElementById("Garden").hasAttribute("aria-busy"), { timeout: 5000 });
}

// Runs a test body, reporting PASS or FAIL the way ctest reads it.
function run(name, body) {
  body().then(() => {
    console.log(`PASS: ${name}`);
    process.exit(0);
  }, (error) => {
    console.error(`FAIL: ${error.stack || error.message}`);
    process.exit(1);
  });
}

module.exports = { design, designCell, windowViewport, sleep, fail, serve, launch, openGame, cellNames,
  boardFromNames, boardFromPixels, flowerCount, geometry, pixel, differingPixels, announced, settled, run };

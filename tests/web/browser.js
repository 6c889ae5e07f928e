// SPDX-License-Identifier: MIT
// What the browser tests share: the page served by scripts/serve-web.py,
// the engine a test runs in (VERDANIA_ENGINE: Chromium and Firefox under
// puppeteer-core, over DevTools and WebDriver BiDi, WebKitGTK through its
// WebKitWebDriver, see webkit.js), and the page's garden read back.
"use strict";

const { execFileSync, spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const readline = require("readline");
const puppeteer = require("puppeteer-core");

// The engine this run tests; each test file runs once per engine.
const engine = process.env.VERDANIA_ENGINE || "chromium";
if (!["chromium", "firefox", "webkit"].includes(engine))
  throw new Error(`unknown engine ${engine}`);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The facts configure wrote into the build folder, as the page was made from them.
const facts = JSON.parse(fs.readFileSync(process.env.VERDANIA_FACTS || fail("VERDANIA_FACTS is not set"), "utf8"));
// The garden's side in cells, the desktop garden's client area and its cell.
const gardenSize = facts.gardenSize;
// What the page says, as the build made it from the phrases table
// (src/accessibility/phrases.toml), for these facts' kinds.
const phrases = new Function(`${fs.readFileSync(process.env.VERDANIA_PHRASES_JS || fail("VERDANIA_PHRASES_JS is not set"),
  "utf8")}\nreturn createPhrases;`)()(facts.flowers);

// The cell a name is the page's name of, as { x, y, kind }, or null.
function placeOf(name) {
  for (let y = 1; y <= gardenSize; ++y)
    for (let x = 1; x <= gardenSize; ++x)
      for (let kind = 0; kind <= facts.flowers.length; ++kind)
        if (phrases.cell(x, y, kind) === name)
          return { x, y, kind };
  return null;
}
const design = { width: facts.designWidth, height: facts.designHeight };
const designCell = { width: Math.floor(design.width / gardenSize), height: Math.floor(design.height / gardenSize) };
// The desktop's background, which the page shows where no flower grows.
const background = facts.background;
// The page's menu bar, its line included.
const menuBarHeight = 24;
// The window: the design size under the menu bar.
const windowViewport = { width: design.width, height: design.height + menuBarHeight };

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

function findOnPath(names, variable) {
  if (process.env[variable])
    return process.env[variable];
  for (const dir of (process.env.PATH || "").split(path.delimiter))
    for (const name of names)
      if (fs.existsSync(path.join(dir, name)))
        return path.join(dir, name);
  fail(`no ${names[0]} on PATH; set ${variable}`);
}

// A fresh profile each time, and nothing that talks to the network by itself.
// options: viewport, and privateMode: Chromium with site data blocked, Firefox
// private with service workers off, WebKit's private window (which keeps a
// worker for its session, and has no switch to turn them off).
async function launch(options = {}) {
  const viewport = options.viewport || { width: design.width, height: design.height + 70 };
  if (engine === "webkit")
    return require("./webkit").launchWebKit({ ...options, viewport });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `verdania-${engine}-`));
  let browser;
  if (engine === "firefox") {
    browser = await puppeteer.launch({
      browser: "firefox",
      executablePath: findOnPath(["firefox-esr", "firefox"], "VERDANIA_FIREFOX"),
      headless: true,
      userDataDir: profile,
      defaultViewport: viewport,
      extraPrefsFirefox: {
        "app.update.enabled": false, "browser.shell.checkDefaultBrowser": false,
        "datareporting.policy.dataSubmissionEnabled": false, "toolkit.telemetry.enabled": false,
        "browser.safebrowsing.malware.enabled": false, "browser.safebrowsing.phishing.enabled": false,
        "network.captive-portal-service.enabled": false, "network.connectivity-service.enabled": false,
        // Private browsing keeps a worker in this Firefox: service workers are turned off as well.
        ...(options.privateMode ? { "browser.privatebrowsing.autostart": true, "dom.serviceWorkers.enabled": false } : {}),
        ...(options.firefoxPrefs || {}),
      },
    });
  } else {
    const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--disable-quic", ...(options.chromiumArgs || [])];
    // Site data blocked, as a player may set it: no storage, no service worker.
    if (options.privateMode) {
      fs.mkdirSync(path.join(profile, "Default"));
      fs.writeFileSync(path.join(profile, "Default", "Preferences"),
        JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
    }
    // Chromium refuses its sandbox to root.
    if (process.getuid?.() === 0)
      args.push("--no-sandbox");
    browser = await puppeteer.launch({
      executablePath: findOnPath(["chromium", "chromium-browser"], "VERDANIA_CHROMIUM"),
      headless: true,
      userDataDir: profile,
      defaultViewport: viewport,
      args,
    });
  }
  browser.engine = engine;
  browser.process().once("exit", () => fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }));
  return browser;
}

// Opens the game and waits for its first frame; page errors fail the test.
async function openGame(browser, url, options = {}) {
  const page = await browser.newPage();
  if (options.viewport)
    await page.setViewport(options.viewport);
  // Firefox's keys over BiDi name the space bar by its character.
  if (engine === "firefox") {
    const press = page.keyboard.press.bind(page.keyboard);
    page.keyboard.press = (key, options) => press(key === "Space" ? " " : key, options);
  }
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error")
      problems.push(`console error: ${message.text()}${message.location()?.url ? ` (${message.location().url})` : ""}`);
  });
  // WebKit's driver has no console events: the page's own record is read instead.
  page.check = async () => {
    const all = [...problems, ...(page.recorded ? await page.recorded() : [])];
    if (all.length)
      fail(all.join("; "));
  };
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.state === "running", { timeout: 30000 })
    .catch(async (error) => {
      const said = await page.evaluate(() => (document.querySelector("main") || document.body).innerText).catch(() => "");
      fail(`the game did not start (${error.message}); the page says: ${said.trim().slice(0, 300)}`);
    });
  return page;
}

// The garden as the grid tells it: kind names per cell, rows top to bottom.
async function cellNames(page) {
  await settled(page);
  return page.$$eval('[role="gridcell"] button', (buttons) => buttons.map((b) => b.getAttribute("aria-label")));
}

// The board as the model holds it, read through the cells' names: 0 for
// empty, else the kind's number in picture order; "?" for a cell whose name
// is not its own.
async function boardFromNames(page) {
  const names = await cellNames(page);
  const rows = [];
  for (let y = 1; y <= gardenSize; ++y)
    rows.push(names.slice((y - 1) * gardenSize, y * gardenSize).map((name, at) => {
      const place = placeOf(name);
      return place && place.x === at + 1 && place.y === y ? place.kind : "?";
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
  const rgb = execFileSync("convert", ["png:-", "-depth", "8", "rgb:-"], { input: png, maxBuffer: 1 << 28 });
  return { width, height: rgb.length / 3 / width, rgb };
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

// Mean colours of 5 x 3 blocks of a rectangle, in whole device pixels
// however the page's pixels fall on them (a device pixel ratio of 1.25 or 1.5).
function blocks(image, left, top, width, height) {
  const means = [];
  for (let j = 0; j < 3; ++j) {
    for (let i = 0; i < 5; ++i) {
      // A screenshot's last pixel rounds down where the page's edge falls in one.
      const x0 = Math.round(left + (i * width) / 5), x1 = Math.min(image.width, Math.round(left + ((i + 1) * width) / 5));
      const y0 = Math.round(top + (j * height) / 3), y1 = Math.min(image.height, Math.round(top + ((j + 1) * height) / 3));
      const sum = [0, 0, 0];
      for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x)
          pixel(image, x, y).forEach((value, c) => { sum[c] += value; });
      const count = Math.max(1, (x1 - x0) * (y1 - y0));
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
async function boardFromPixels(page) {
  await settled(page);
  const css = await geometry(page);
  const image = decode(await page.screenshot({ type: "png" }));
  if (!image.width)
    fail("the screenshot could not be read");
  // Screenshots are in device pixels.
  const scale = image.width / (await page.evaluate(() => window.innerWidth));
  const cells = { left: css.left * scale, top: css.top * scale, width: css.width * scale, height: css.height * scale };
  const size = `${Math.round(cells.width)}x${Math.round(cells.height)}!`;
  // Every picture's 5 x 3 blocks from one convert call, one picture after another.
  const blockBytes = 5 * 3 * 3;
  const scaled = execFileSync("convert", [...facts.flowers.flatMap((_, index) => ["(",
    path.join(process.env.VERDANIA_FLOWERS, `flower${index + 1}.png`), "-resize", size, "-scale", "5x3!", ")"]),
  "-append", "-depth", "8", "rgb:-"]);
  const references = [Array(5 * 3).fill(background).flat(), ...facts.flowers.map((_, index) =>
    [...scaled.subarray(index * blockBytes, (index + 1) * blockBytes)])];
  const rows = [];
  let worst = 0;
  for (let y = 0; y < gardenSize; ++y) {
    const row = [];
    for (let x = 0; x < gardenSize; ++x) {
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

module.exports = { engine, facts, phrases, placeOf, gardenSize, background, design, designCell, menuBarHeight, windowViewport, sleep, fail, serve, launch, openGame, cellNames,
  boardFromNames, boardFromPixels, flowerCount, geometry, pixel, differingPixels, announced, settled, run };

// SPDX-License-Identifier: MIT
// WebKitGTK for the browser tests: its MiniBrowser driven through Debian's
// WebKitWebDriver with selenium-webdriver, behind the few page calls the
// tests make of puppeteer, so one test file serves every engine.
// What this driver cannot do, and how the tests check it instead:
// - it reports no console messages or page errors: check() reads what the
//   page recorded itself once it was open (errors raised and console.error);
// - its keys are not the keyboard's to WebKit, which then shows no focus
//   indicator: keys go to the window as an X keyboard's, through xdotool;
// - it sets no device pixel ratio and no touch: those tests run elsewhere;
// - it has no DevTools protocol: no network throttling, no installability.
"use strict";

const { execFileSync, spawn } = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const { Builder, By, Origin } = require("selenium-webdriver");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function miniBrowser() {
  if (process.env.VERDANIA_MINIBROWSER)
    return process.env.VERDANIA_MINIBROWSER;
  for (const dir of ["/usr/lib/x86_64-linux-gnu", "/usr/lib/i386-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"])
    for (const api of ["webkitgtk-6.0", "webkit2gtk-4.1", "webkit2gtk-4.0"])
      if (fs.existsSync(path.join(dir, api, "MiniBrowser")))
        return path.join(dir, api, "MiniBrowser");
  throw new Error("no MiniBrowser found; set VERDANIA_MINIBROWSER");
}

const freePort = () => new Promise((resolve, reject) => {
  const probe = net.createServer();
  probe.once("error", reject);
  probe.listen(0, "127.0.0.1", () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// Puppeteer's key names as X's.
const keys = {
  ArrowLeft: "Left", ArrowRight: "Right", ArrowUp: "Up", ArrowDown: "Down", Enter: "Return", Escape: "Escape",
  Tab: "Tab", Space: "space", F10: "F10", Home: "Home", End: "End", PageUp: "Prior", PageDown: "Next",
  Backspace: "BackSpace", Control: "Control_L", Shift: "Shift_L",
};

// A function and its arguments as the script WebDriver runs.
const script = (fn, args) => `return (${fn.toString()}).apply(null, arguments)`;

// Installed into the page after each load: what the page reports of itself.
function recordProblems() {
  if (window.verdaniaProblems)
    return;
  window.verdaniaProblems = [];
  window.addEventListener("error", (event) => window.verdaniaProblems.push(`page error: ${event.message}`));
  window.addEventListener("unhandledrejection", (event) =>
    window.verdaniaProblems.push(`page error: ${event.reason}`));
  const error = console.error.bind(console);
  console.error = (...args) => {
    window.verdaniaProblems.push(`console error: ${args.join(" ")}`);
    error(...args);
  };
}

class Page {
  constructor(driver) {
    this.driver = driver;
    this.problems = [];
    this.mouse = {
      click: async (x, y) => {
        await this.driver.actions().move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT }).click().perform();
      },
      move: async (x, y) => {
        await this.driver.actions().move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT }).perform();
      },
    };
    // X gives the keys to the window under the pointer, there being no window manager.
    this.keyboard = {
      press: async (key) => {
        await this.pointInside();
        execFileSync("xdotool", ["key", keys[key] ?? key]);
        await sleep(80);
      },
      down: async (key) => {
        await this.pointInside();
        execFileSync("xdotool", ["keydown", keys[key] ?? key]);
      },
      up: async (key) => {
        execFileSync("xdotool", ["keyup", keys[key] ?? key]);
        await sleep(80);
      },
      type: async (text) => {
        await this.pointInside();
        execFileSync("xdotool", ["type", "--delay", "20", text]);
        await sleep(80);
      },
    };
  }

  // The pointer rests inside the window, on its lower right corner.
  async pointInside() {
    const rect = await this.driver.manage().window().getRect();
    execFileSync("xdotool", ["mousemove", String(rect.x + rect.width - 2), String(rect.y + rect.height - 2)]);
  }

  evaluate(fn, ...args) {
    if (typeof fn === "string")
      return this.driver.executeScript(`return (${fn})`);
    return this.driver.executeScript(script(fn), ...args);
  }

  $eval(selector, fn, ...args) {
    return this.driver.executeScript(`const element = document.querySelector(arguments[0]);
      if (!element) throw new Error("no " + arguments[0]);
      return (${fn.toString()}).apply(null, [element, ...[...arguments].slice(1)])`, selector, ...args);
  }

  $$eval(selector, fn, ...args) {
    return this.driver.executeScript(`return (${fn.toString()}).apply(null,
      [[...document.querySelectorAll(arguments[0])], ...[...arguments].slice(1)])`, selector, ...args);
  }

  async waitForFunction(fn, options = {}, ...args) {
    const until = Date.now() + (options.timeout ?? 30000);
    for (;;) {
      let value;
      try {
        value = await this.evaluate(fn, ...args);
      } catch (error) {
        // A page being replaced has no document to ask for a moment.
        value = undefined;
      }
      if (value)
        return { jsonValue: async () => value };
      if (Date.now() > until)
        throw new Error(`waiting for ${fn} timed out`);
      await sleep(options.polling && options.polling > 0 ? options.polling : 50);
    }
  }

  async watch() {
    await this.driver.executeScript(script(recordProblems));
  }

  async goto(url) {
    await this.driver.get(url);
    await this.watch();
  }

  async reload() {
    await this.driver.navigate().refresh();
    await this.watch();
  }

  // After a click that leaves the page: the next document is loaded.
  async waitForNavigation() {
    const before = await this.driver.executeScript("return window.verdaniaProblems");
    this.problems.push(...(before || []));
    const until = Date.now() + 30000;
    while (Date.now() < until) {
      await sleep(100);
      const fresh = await this.driver.executeScript("return document.readyState === 'complete' && !window.verdaniaProblems")
        .catch(() => false);
      if (fresh) {
        await this.watch();
        return;
      }
    }
    throw new Error("no navigation came");
  }

  async click(selector) {
    await this.driver.findElement(By.css(selector)).click();
  }

  async hover(selector) {
    await this.driver.actions().move({ origin: await this.driver.findElement(By.css(selector)) }).perform();
  }

  async screenshot() {
    return Buffer.from(await this.driver.takeScreenshot(), "base64");
  }

  // The window is sized until the page inside it has the size asked for.
  async setViewport({ width, height }) {
    for (let attempt = 0; attempt < 4; ++attempt) {
      const inner = await this.driver.executeScript("return [window.innerWidth, window.innerHeight]");
      if (inner[0] === width && inner[1] === height)
        return;
      const outer = await this.driver.manage().window().getRect();
      await this.driver.manage().window().setRect({ width: outer.width + width - inner[0],
        height: outer.height + height - inner[1] });
      await sleep(200);
    }
    const inner = await this.driver.executeScript("return [window.innerWidth, window.innerHeight]");
    if (inner[0] !== width || inner[1] !== height)
      throw new Error(`WebKit's page is ${inner.join(" x ")}, not ${width} x ${height}`);
  }

  // Listeners the driver cannot serve: the page records its own problems instead.
  on() {}

  async recorded() {
    const now = await this.driver.executeScript("return window.verdaniaProblems || []").catch(() => []);
    return [...this.problems, ...now];
  }

  async close() {}
}

// One MiniBrowser per launch, with its own WebKitWebDriver; one page, as
// the driver gives one window.
async function launchWebKit(options = {}) {
  const port = await freePort();
  const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`], { stdio: "ignore" });
  const exited = new Promise((resolve) => driverProcess.once("exit", resolve));
  let driver;
  for (let attempt = 0; ; ++attempt) {
    try {
      driver = await new Builder().usingServer(`http://127.0.0.1:${port}`)
        .withCapabilities({ browserName: "MiniBrowser", "webkitgtk:browserOptions": { binary: miniBrowser(), args: ["--automation",
          ...(options.privateMode ? ["--private"] : [])] } })
        .build();
      await driver.getSession();
      break;
    } catch (error) {
      if (attempt > 40)
        throw error;
      await sleep(250);
    }
  }
  const page = new Page(driver);
  if (options.viewport)
    await page.setViewport(options.viewport);
  let pages = 0;
  return {
    engine: "webkit",
    newPage: async () => {
      if (pages++ > 0)
        throw new Error("WebKit's driver gives one window per session here");
      return page;
    },
    userAgent: () => driver.executeScript("return navigator.userAgent"),
    close: async () => {
      await driver.quit().catch(() => {});
      driverProcess.kill();
      await exited;
    },
  };
}

module.exports = { launchWebKit };

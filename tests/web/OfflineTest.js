// SPDX-License-Identifier: MIT
// The page as an installed app: Chromium finds nothing against installing
// it, one visit is enough to start it with the server gone, and a new
// version replaces the cached one at the next visit.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { fail, serve, launch, openGame, settled, run } = require("./browser");

run("the page installs, starts offline and updates", async () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "verdania-site-"));
  fs.cpSync(process.env.VERDANIA_SITE, site, { recursive: true });
  let server = await serve(site);
  const port = new URL(server.url).port;
  const browser = await launch();
  try {
    const page = await openGame(browser, server.url);
    const cdp = await page.createCDPSession();
    const { installabilityErrors: errors } = await cdp.send("Page.getInstallabilityErrors");
    if (errors.length)
      fail(`Chromium will not install the page: ${errors.map((error) => error.errorId).join(", ")}`);
    const manifest = await cdp.send("Page.getAppManifest");
    if (manifest.errors.length || !manifest.data.includes('"standalone"'))
      fail(`the manifest: ${JSON.stringify(manifest.errors)}`);

    // Once the worker has the page, its cache holds every file the folder serves.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return { names, files: (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).sort() };
    });
    const served = ["", ...fs.readdirSync(site).filter((name) => name !== "sw.js" && name !== "index.html")].sort();
    if (cached.names.length !== 1 || cached.files.join() !== served.join())
      fail(`the cache ${cached.names} holds ${cached.files.join(", ")}, not ${served.join(", ")}`);

    // Offline: the server is gone, and the game starts all the same.
    await server.stop();
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.state === "running", { timeout: 10000 })
      .catch(() => fail("the game did not start with the server gone"));
    await page.click("#MenuItemGame");
    await page.click('[data-command="ActionRandomize"]');
    await settled(page);
    const drawn = await page.$$eval('[aria-pressed="true"]', (cells) => cells.length);
    if (drawn < 20)
      fail(`offline, Randomize planted ${drawn} flowers`);
    page.check();

    // A new version: another description and so another cache name.
    const index = path.join(site, "index.html");
    fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace('content="The Game', 'content="Next: the Game'));
    const worker = path.join(site, "sw.js");
    fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(/const CACHE = "([^"]+)"/, 'const CACHE = "$1-next"'));
    server = await serve(site, port);
    await page.reload();
    await page.waitForFunction(() => document.querySelector('meta[name="description"]').content.startsWith("Next:"),
      { timeout: 15000 }).catch(() => fail("the new version did not replace the cached one"));
    const names = await page.evaluate(() => caches.keys());
    if (names.length !== 1 || !names[0].endsWith("-next"))
      fail(`after the update the caches are ${names.join(", ")}`);
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(site, { recursive: true, force: true });
  }
});

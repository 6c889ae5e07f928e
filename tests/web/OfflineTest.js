// SPDX-License-Identifier: MIT
// The page as an installed app: Chromium finds nothing against installing
// it, one visit is enough to start it with the server gone, and a new
// version replaces the cached one at the next visit with exactly its own
// bytes, also for a picture changed under the same date. Without storage
// (site data blocked, a private window) the game plays all the same.
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { engine, sleep, fail, serve, launch, openGame, settled, run } = require("./browser");

const sha256 = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

// The files the worker keeps and their digests, as it lists them.
function workerFiles(site) {
  const text = fs.readFileSync(path.join(site, "sw.js"), "utf8");
  return JSON.parse(text.match(/const FILES = (\{[^}]*\});/)[1]);
}

// What the page's caches hold: each cache's files and the digests of their bytes.
const cachedFiles = (page) => page.evaluate(async () => {
  const hex = (buffer) => [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, "0")).join("");
  const result = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    result[name] = {};
    for (const request of await cache.keys()) {
      const body = await (await cache.match(request)).arrayBuffer();
      const file = new URL(request.url).pathname.replace(/^\//, "") || "./";
      result[name][file] = hex(await crypto.subtle.digest("SHA-256", body));
    }
  }
  return result;
});

function expectCache(caches, site, what) {
  const names = Object.keys(caches);
  const wanted = workerFiles(site);
  for (const [file, digest] of Object.entries(wanted))
    if (digest !== sha256(fs.readFileSync(path.join(site, file === "./" ? "index.html" : file))))
      fail(`the worker's list gives ${file} another digest than the folder's file`);
  if (names.length !== 1 || JSON.stringify(caches[names[0]], Object.keys(wanted).sort()) !==
      JSON.stringify(wanted, Object.keys(wanted).sort()))
    fail(`${what}: the caches ${names.join(", ")} hold ${JSON.stringify(caches)}, not ${JSON.stringify(wanted)}`);
  return names[0];
}

run(`the page installs, starts offline and updates in ${engine}`, async () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "verdania-site-"));
  fs.cpSync(process.env.VERDANIA_SITE, site, { recursive: true, preserveTimestamps: true });
  let server = await serve(site);
  const port = new URL(server.url).port;
  let browser = await launch();
  try {
    const page = await openGame(browser, server.url);
    if (engine === "chromium") {
      // Only Chromium's DevTools tell what stands against installing.
      const cdp = await page.createCDPSession();
      const { installabilityErrors: errors } = await cdp.send("Page.getInstallabilityErrors");
      if (errors.length)
        fail(`Chromium will not install the page: ${errors.map((error) => error.errorId).join(", ")}`);
      const manifest = await cdp.send("Page.getAppManifest");
      if (manifest.errors.length || !manifest.data.includes('"standalone"'))
        fail(`the manifest: ${JSON.stringify(manifest.errors)}`);
    }

    // Once the worker has the page, its cache holds this version's files, byte for byte.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 })
      .catch(() => fail("no service worker took the page"));
    const first = expectCache(await cachedFiles(page), site, "after the first visit");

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
    await page.check();

    // A new version: another description, and a picture whose bytes change
    // under the same date and size, as the same commit rebuilt might give.
    const index = path.join(site, "index.html");
    const indexDate = fs.statSync(index).mtime;
    fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace('content="The Game', 'content="Next: the Game'));
    fs.utimesSync(index, indexDate, indexDate);
    const picture = path.join(site, "flower1.webp");
    const pictureDate = fs.statSync(picture).mtime;
    const bytes = fs.readFileSync(picture);
    bytes[bytes.length - 1] ^= 0xff;
    fs.writeFileSync(picture, bytes);
    fs.utimesSync(picture, pictureDate, pictureDate);
    const worker = path.join(site, "sw.js");
    const files = workerFiles(site);
    files["./"] = sha256(fs.readFileSync(index));
    files["flower1.webp"] = sha256(bytes);
    fs.writeFileSync(worker, fs.readFileSync(worker, "utf8")
      .replace(/const CACHE = "([^"]+)"/, 'const CACHE = "$1-next"')
      .replace(/const FILES = \{[^}]*\};/, `const FILES = ${JSON.stringify(files, null, 2)};`));
    server = await serve(site, port);
    await page.reload();
    await page.waitForFunction(() => document.querySelector('meta[name="description"]').content.startsWith("Next:"),
      { timeout: 15000 }).catch(() => fail("the new version did not replace the cached one"));
    const next = expectCache(await cachedFiles(page), site, "after the update");
    if (next === first || !next.endsWith("-next"))
      fail(`after the update the cache is ${next}`);
    await page.check();
    await browser.close();

    // No storage or no service worker, and the game plays.
    browser = await launch({ privateMode: true });
    const bare = await openGame(browser, server.url);
    await sleep(1000);
    if (engine !== "webkit" && await bare.evaluate(() => Boolean(navigator.serviceWorker?.controller)))
      fail("with site data blocked or service workers off, a worker took the page all the same");
    await bare.click("#MenuItemGame");
    await bare.click('[data-command="ActionRandomize"]');
    await settled(bare);
    if (await bare.$$eval('[aria-pressed="true"]', (cells) => cells.length) < 20)
      fail("without storage, Randomize planted too few flowers");
    await bare.check();
    // With no worker, a visit again revalidates the browser's copies: HTTP/1.1
    // and an ETag give 304s, where Chromium ignores ETags over HTTP/1.0.
    if (engine === "chromium") {
      const statuses = {};
      bare.on("response", (response) => {
        if (/^https?:/.test(response.url()))
          statuses[new URL(response.url()).pathname] = response.status();
      });
      await bare.reload({ waitUntil: "networkidle0" });
      for (const file of ["/", "/verdania.webmanifest", "/verdania-32.png"])
        if (statuses[file] !== 304)
          fail(`a repeat visit gets ${statuses[file]} for ${file}: ${JSON.stringify(statuses)}`);
    }
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(site, { recursive: true, force: true });
  }
});

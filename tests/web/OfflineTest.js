// SPDX-License-Identifier: MIT
// The page as an installed app: Chromium finds nothing against installing
// it, one visit is enough to start it with the server gone, and a new
// version replaces the cached one at the next visit with exactly its own
// bytes, also for a picture changed under the same date. Two tabs open
// across an update each show one version whole: the one they had, or the
// new one they move to. Without storage (site data blocked, a private
// window) the game plays all the same.
"use strict";

const { execFileSync } = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { engine, sleep, fail, serve, launch, openGame, settled, geometry, run } = require("./browser");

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

// A new version of the site as a rebuild would make it: the files changed,
// then the page's picture digests, the worker's list and the release that
// names the version made anew. Resolves to the new cache's name.
function publish(site, change) {
  change();
  const index = path.join(site, "index.html"), worker = path.join(site, "sw.js");
  const digest = (file) => crypto.createHash("sha256").update(fs.readFileSync(path.join(site, file))).digest("base64");
  // The cache is named after the release.
  const release = fs.readFileSync(worker, "utf8").match(/const CACHE = "verdania-[^"]*-([0-9a-f]+)"/)[1];
  const next = `${release}-next`;
  const pageDate = fs.statSync(index).mtime;
  fs.writeFileSync(index, fs.readFileSync(index, "utf8")
    .replace(/data-full="([^"]+)" data-integrity="[^"]+"/g, (_, file) => `data-full="${file}" data-integrity="sha256-${digest(file)}"`)
    .replaceAll(`"release": "${release}"`, `"release": "${next}"`));
  fs.utimesSync(index, pageDate, pageDate);
  const files = workerFiles(site);
  for (const file of Object.keys(files))
    files[file] = sha256(fs.readFileSync(path.join(site, file === "./" ? "index.html" : file)));
  fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replaceAll(release, next)
    .replace(/const FILES = \{[^}]*\};/, `const FILES = ${JSON.stringify(files, null, 2)};`));
  return fs.readFileSync(worker, "utf8").match(/const CACHE = "([^"]+)"/)[1];
}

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

async function installAndUpdate() {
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
    publish(site, () => {
      const index = path.join(site, "index.html");
      fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace('content="The Game', 'content="Next: the Game'));
      const picture = path.join(site, "flower1.webp");
      const pictureDate = fs.statSync(picture).mtime;
      const bytes = fs.readFileSync(picture);
      bytes[bytes.length - 1] ^= 0xff;
      fs.writeFileSync(picture, bytes);
      fs.utimesSync(picture, pictureDate, pictureDate);
    });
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
}

// Which version each planted cell shows: the new version's pictures are
// plain magenta, big and small, which no flower of the old one is.
const shown = (page) => page.evaluate(() => {
  const canvas = document.getElementById("PaintBox");
  const box = canvas.getBoundingClientRect();
  const context = canvas.getContext("2d");
  const counts = { old: 0, new: 0 };
  for (const button of document.querySelectorAll('[role="gridcell"] button[aria-pressed="true"]')) {
    const cell = button.closest('[role="gridcell"]').getBoundingClientRect();
    let magenta = 0;
    for (const [u, v] of [[0.3, 0.3], [0.5, 0.5], [0.7, 0.6], [0.4, 0.7]]) {
      const x = Math.floor((cell.left + u * cell.width - box.left) * canvas.width / box.width);
      const y = Math.floor((cell.top + v * cell.height - box.top) * canvas.height / box.height);
      const [r, g, b] = context.getImageData(x, y, 1, 1).data;
      if (r > 220 && g < 40 && b > 220)
        ++magenta;
    }
    ++counts[magenta === 4 ? "new" : "old"];
  }
  return { page: document.querySelector('meta[name="description"]').content.startsWith("Next:") ? "new" : "old",
    ...counts };
});

// The tab has taken every picture it wants, at a size that wants the full ones.
async function sharpened(page) {
  await page.setViewport({ width: 1500, height: 1100 });
  await settled(page);
  await page.waitForNetworkIdle({ idleTime: 300, timeout: 15000 });
  await settled(page);
}

function whole(result, what) {
  const one = result.page === "new" ? result.old === 0 && result.new > 0 : result.new === 0 && result.old > 0;
  return one ? [] : [`${what}: a page of the ${result.page} version shows ${result.old} cells of old pictures` +
    ` and ${result.new} of new ones`];
}

// Two tabs, the first opened on the first visit, both in play; the site is
// updated; each tab is used again. The one played in since keeps its own
// version whole, and the other moves to the new one when next shown.
async function twoTabs() {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "verdania-site-"));
  fs.cpSync(process.env.VERDANIA_SITE, site, { recursive: true, preserveTimestamps: true });
  const server = await serve(site);
  const browser = await launch();
  try {
    const first = await openGame(browser, server.url);
    await first.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 })
      .catch(() => fail("no service worker took the first tab"));
    const second = await openGame(browser, server.url);
    for (const tab of [first, second]) {
      await tab.bringToFront();
      await tab.click("#MenuItemGame");
      await tab.click('[data-command="ActionRandomize"]');
      await settled(tab);
    }

    const cache = publish(site, () => {
      const index = path.join(site, "index.html");
      const magenta = (file, size) => execFileSync("convert", ["-size", `${size}x${size}`, "xc:magenta", `webp:${file}`]);
      let page = fs.readFileSync(index, "utf8").replace('content="The Game', 'content="Next: the Game');
      const small = path.join(site, "small.webp");
      magenta(small, 64);
      page = page.replace(/src="data:image\/webp;base64,[^"]+"/g,
        `src="data:image/webp;base64,${fs.readFileSync(small).toString("base64")}"`);
      fs.rmSync(small);
      fs.writeFileSync(index, page);
      for (const file of fs.readdirSync(site).filter((name) => /^flower\d\.webp$/.test(name)))
        magenta(path.join(site, file), 256);
    });
    // The browser finds the new version, as at a visit; it is in when only its cache is left.
    await second.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await second.waitForFunction(async (name) => (await caches.keys()).join() === name, { timeout: 20000, polling: 200 },
      cache).catch(() => fail("the new version did not take the worker"));

    // The tab in front is played on, then wants the full pictures.
    const cells = await geometry(second);
    await second.mouse.click(cells.left + 2.5 * cells.width, cells.top + 3.5 * cells.height);
    await sharpened(second);
    const kept = await shown(second);
    const problems = whole(kept, "the tab played on after the update");

    // The first tab, not used since the update, is shown again.
    await first.bringToFront();
    const movedOn = await first.waitForFunction(() => document.documentElement.dataset.state === "running" &&
      document.querySelector('meta[name="description"]').content.startsWith("Next:"), { timeout: 15000 })
      .then(() => true, () => false);
    if (!movedOn)
      problems.push("the first tab, shown again after the update, did not move to the new version");
    await first.click("#MenuItemGame");
    await first.click('[data-command="ActionRandomize"]');
    await sharpened(first);
    const moved = await shown(first);
    problems.push(...whole(moved, "the first tab shown after the update"));
    console.log(`after the update: the tab played on shows ${JSON.stringify(kept)}, the first one ${JSON.stringify(moved)}`);
    if (problems.length)
      fail(problems.join("; "));
    await first.check();
    await second.check();
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(site, { recursive: true, force: true });
  }
}

run(`the page installs, starts offline and updates, also under two tabs, in ${engine}`, async () => {
  await installAndUpdate();
  // WebKit's driver gives one window per session.
  if (engine !== "webkit")
    await twoTabs();
});

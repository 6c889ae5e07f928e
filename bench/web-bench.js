// SPDX-License-Identifier: MIT
// The browser game's benchmark, run by hand, never as a test. Side by side in
// one run, each served by scripts/serve-web.py (gzip) in headless Chromium:
// an empty page, the game's page and, when given, another build's folder (an
// unpacked older zip of the game). It prints each file's size raw and
// gzipped, what a first and a repeat visit transfer (the service worker's
// fetches included), and unthrottled and under DevTools' Fast 3G with the CPU
// slowed 4x (medians, in turn, a fresh browser each, and ratios against the
// empty page's first paint): the first paint, the blank garden's first frame,
// and flowers in sight, the first frame that shows Randomize's flowers, picked
// as soon as the page runs. Then Lighthouse's mobile scores.
// Usage: NODE_PATH=build/web/tests/web/tools/node_modules \
//        node bench/web-bench.js build/web/web/site [other build's folder] [runs]
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");
const zlib = require("zlib");

const [site, other, runsArgument] = process.argv.slice(2);
const runs = Number(runsArgument || 9);
if (!site) {
  console.error("usage: web-bench.js <site folder> [other build's folder] [runs]");
  process.exit(2);
}

process.env.VERDANIA_SERVER ||= path.join(__dirname, "..", "scripts", "serve-web.py");
// The facts of the build the site folder is in (<build>/web/site).
process.env.VERDANIA_FACTS ||= path.join(site, "..", "..", "facts.json");
const { serve, launch, sleep } = require("../tests/web/browser");

// DevTools' Fast 3G preset.
const fast3g = { offline: false, latency: 562.5, downloadThroughput: 188743.68, uploadThroughput: 86400 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

function sizes(folder) {
  const rows = fs.readdirSync(folder).filter((name) => fs.statSync(path.join(folder, name)).isFile()).sort()
    .map((name) => {
      const bytes = fs.readFileSync(path.join(folder, name));
      return { name, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
    });
  return rows;
}

// Installed before the page's own script: Randomize as soon as the game
// runs, then the time of the first frame drawn once every picture is in.
function watchFlowers() {
  const seen = () => {
    if (!/^(running)$/.test(document.documentElement.dataset.state || "") && window.verdaniaState !== "running")
      return;
    observer.disconnect();
    window.verdaniaGarden = performance.now();
    const item = document.querySelector('[data-command="ActionRandomize"]');
    if (!item)
      return;
    item.click();
    const pictures = () => [...document.querySelectorAll("img")].concat(window.verdaniaPictures || []);
    const look = () => {
      const all = pictures();
      if (all.length && all.every((picture) => picture.complete && picture.naturalWidth))
        // The frame after: the page's own drawing has run by then.
        requestAnimationFrame(() => { window.verdaniaFlowers = performance.now(); });
      else
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  };
  const observer = new MutationObserver(seen);
  observer.observe(document, { attributes: true, subtree: true, attributeFilter: ["data-state"] });
}

const times = () => ({
  paint: performance.getEntriesByName("first-contentful-paint")[0]?.startTime,
  garden: performance.getEntriesByName("verdania-first-frame")[0]?.startTime ?? window.verdaniaGarden,
  flowers: window.verdaniaFlowers,
});

// Each visit in a browser of its own: a context closed beside a running
// service worker can leave the next one without its DevTools session.
async function measure(url, kind, throttled) {
  const browser = await launch();
  try {
    return await visit(browser, url, kind, throttled);
  } finally {
    await browser.close();
  }
}

async function visit(browser, url, kind, throttled) {
  const context = browser.defaultBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  let transferred = 0;
  cdp.on("Network.loadingFinished", (event) => { transferred += event.encodedDataLength; });
  // The service worker fetches its copy of the files itself.
  context.on("targetcreated", async (target) => {
    if (target.type() !== "service_worker")
      return;
    const worker = await target.createCDPSession();
    worker.on("Network.loadingFinished", (event) => { transferred += event.encodedDataLength; });
    await worker.send("Network.enable");
  });
  if (throttled) {
    await cdp.send("Network.emulateNetworkConditions", fast3g);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  }
  if (kind !== "empty")
    await page.evaluateOnNewDocument(watchFlowers);
  await page.goto(url, { waitUntil: "domcontentloaded", timeout: 300000 });
  const done = kind === "empty"
    ? () => performance.getEntriesByName("first-contentful-paint").length > 0
    : () => performance.getEntriesByName("first-contentful-paint").length > 0 && window.verdaniaFlowers !== undefined;
  await page.waitForFunction(done, { timeout: 300000, polling: 20 });
  const at = await page.evaluate(times);
  // Everything a first visit fetches, the service worker's copy included.
  await page.waitForNetworkIdle({ idleTime: 1500, timeout: 300000 }).catch(() => {});
  await sleep(500);
  const first = transferred;
  transferred = 0;
  await page.reload({ waitUntil: "load", timeout: 300000 });
  await page.waitForNetworkIdle({ idleTime: 1000, timeout: 300000 }).catch(() => {});
  await sleep(300);
  const repeat = transferred;
  return { ...at, first, repeat };
}

async function lighthouseScores(browser, url) {
  // Lighthouse is an ES module, which NODE_PATH does not reach by name.
  const { default: lighthouse } = await import(pathToFileURL(require.resolve("lighthouse/core/index.js")));
  const port = Number(new URL(browser.wsEndpoint()).port);
  const result = await lighthouse(url, { port, output: "json", logLevel: "error",
    onlyCategories: ["performance", "accessibility", "best-practices"] });
  const { categories, audits } = result.lhr;
  return {
    scores: Object.fromEntries(Object.entries(categories).map(([id, category]) => [id, Math.round(category.score * 100)])),
    failing: Object.values(audits).filter((audit) => audit.score !== null && audit.score < 1 &&
      audit.scoreDisplayMode !== "informative" && audit.scoreDisplayMode !== "manual").map((audit) => audit.id),
    lcp: audits["largest-contentful-paint"].displayValue,
    tbt: audits["total-blocking-time"].displayValue,
  };
}

async function main() {
  const empty = fs.mkdtempSync(path.join(os.tmpdir(), "verdania-empty-"));
  fs.writeFileSync(path.join(empty, "index.html"),
    '<!DOCTYPE html><html lang="en"><meta charset="utf-8"><title>Empty</title><p>Empty page</p></html>\n');
  const pages = [["empty", empty], ["game", site]];
  if (other)
    pages.push(["other", other]);
  const servers = {};
  for (const [kind, folder] of pages)
    servers[kind] = await serve(folder);

  const folders = [["game", site], ...(other ? [["other", other]] : [])];
  for (const [kind, folder] of folders) {
    console.log(`Files of the ${kind} page (bytes):`);
    const rows = sizes(folder);
    for (const row of rows)
      console.log(`  ${row.name.padEnd(26)} ${String(row.raw).padStart(9)} ${String(row.gzip).padStart(9)} gzip`);
    const total = rows.reduce((sum, row) => ({ raw: sum.raw + row.raw, gzip: sum.gzip + row.gzip }), { raw: 0, gzip: 0 });
    console.log(`  ${"all".padEnd(26)} ${String(total.raw).padStart(9)} ${String(total.gzip).padStart(9)} gzip`);
  }

  const browser = await launch();
  try {
    const results = {};
    for (const throttled of [false, true]) {
      for (let run = 0; run < runs; ++run) {
        // In turn, the order alternated, so a slow moment of the machine falls on every page alike.
        for (const [kind] of run % 2 ? [...pages].reverse() : pages) {
          const result = await measure(servers[kind].url, kind, throttled);
          if (process.env.VERDANIA_BENCH_VERBOSE)
            console.error(kind, throttled, JSON.stringify(result));
          const key = `${kind}:${throttled}`;
          (results[key] ||= []).push(result);
        }
      }
    }
    for (const throttled of [false, true]) {
      console.log(throttled ? "\nFast 3G, CPU slowed 4x:" : "\nUnthrottled:");
      const base = median(results[`empty:${throttled}`].map((r) => r.paint));
      console.log(`  empty  first paint ${base.toFixed(0).padStart(6)} ms (the reference)`);
      const ms = (value) => `${value.toFixed(0).padStart(6)} ms ${(value / base).toFixed(2).padStart(5)}x`;
      for (const [kind] of pages.slice(1)) {
        const list = results[`${kind}:${throttled}`];
        const of = (key) => median(list.map((r) => r[key]));
        console.log(`  ${kind.padEnd(6)} first paint ${ms(of("paint"))}   blank garden ${ms(of("garden"))}` +
          `   flowers in sight ${ms(of("flowers"))}`);
      }
      for (const [kind] of pages) {
        const list = results[`${kind}:${throttled}`];
        console.log(`  ${kind.padEnd(6)} first visit ${(median(list.map((r) => r.first)) / 1000).toFixed(1)} KB,` +
          ` repeat visit ${(median(list.map((r) => r.repeat)) / 1000).toFixed(1)} KB on the wire`);
      }
      if (other) {
        const ratio = median(results[`game:${throttled}`].map((r) => r.flowers)) /
          median(results[`other:${throttled}`].map((r) => r.flowers));
        console.log(`  flowers in sight, game / other: ${ratio.toFixed(3)}`);
      }
    }

    console.log("\nLighthouse, mobile:");
    for (const [kind] of pages) {
      const scores = await lighthouseScores(browser, servers[kind].url);
      console.log(`  ${kind.padEnd(6)} ${JSON.stringify(scores.scores)} LCP ${scores.lcp}, TBT ${scores.tbt}` +
        (scores.failing.length ? `; below full marks: ${scores.failing.join(", ")}` : ""));
    }
  } finally {
    await browser.close();
    for (const server of Object.values(servers))
      await server.stop();
    fs.rmSync(empty, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

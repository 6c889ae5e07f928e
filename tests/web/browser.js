// SPDX-License-Identifier: MIT
// What the browser tests share: a static server on 127.0.0.1 and headless
// Chromium under puppeteer-core, started as this machine allows.
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

// Served as a static host would serve the game; .wasm must be application/wasm
// for streaming compilation.
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

// Serves the files under the given folders, the first holding a name winning.
async function serve(folders) {
  const roots = folders.map((folder) => path.resolve(folder));
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    for (const root of roots) {
      const file = path.join(root, name);
      if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile())
        continue;
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
      fs.createReadStream(file).pipe(response);
      return;
    }
    if (name !== "favicon.ico")
      console.error(`not served: ${name}`);
    response.writeHead(404);
    response.end();
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

function findChromium() {
  if (process.env.VERDANIA_CHROMIUM)
    return process.env.VERDANIA_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      if (fs.existsSync(file))
        return file;
    }
  }
  throw new Error("no chromium on PATH; set VERDANIA_CHROMIUM");
}

// A fresh profile each time, and nothing that talks to the network by itself.
async function launch(viewport) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "verdania-chromium-"));
  const args = [
    "--enable-unsafe-swiftshader", // WebGL without a GPU
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ];
  // Chromium refuses its sandbox to root.
  if (process.getuid?.() === 0)
    args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    defaultViewport: viewport,
    args,
  });
  browser.process().once("exit", () => fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }));
  return browser;
}

module.exports = { serve, launch };

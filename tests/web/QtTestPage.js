// SPDX-License-Identifier: MIT
// Runs one Qt Test program of the browser build in headless Chromium and
// passes only if it ran tests and none failed. Under node a Qt Test program
// exits 0 without running anything, so its totals line is what counts.
// Usage: node QtTestPage.js <program>.js [test arguments...]
"use strict";

const path = require("path");
const { serve, launch } = require("./browser");

const [programFile, ...testArguments] = process.argv.slice(2);
const program = path.basename(programFile, ".js");
const loaderDir = path.join(__dirname, "..", "..", "packaging", "web");

async function main() {
  const { server, url } = await serve([path.dirname(programFile), __dirname, loaderDir]);
  // Qt fills the page with a test's main window: the page is the game's design
  // size with the 24 pixels of Qt's menu bar, in Qt's scaled pixels.
  const scale = Number(process.env.QT_SCALE_FACTOR) || 1;
  const browser = await launch({ width: Math.round(553 * scale), height: Math.round((330 + 24) * scale) });
  const lines = [];
  const problems = [];
  try {
    const page = await browser.newPage();
    let finished;
    const done = new Promise((resolve) => { finished = resolve; });
    page.on("console", (message) => {
      lines.push(message.text());
      console.log(message.text());
      // main() returns into a runtime that stays alive, so the last line says when it is done.
      if (/^\*+ Finished testing of /.test(message.text()))
        finished();
    });
    page.on("pageerror", (error) => problems.push("page error: " + error.message));
    const query = new URLSearchParams({ program });
    for (const argument of testArguments)
      query.append("arg", argument);
    // The test's own settings, as ctest gives them; the platform is the page's.
    for (const [key, value] of Object.entries(process.env))
      if (key.startsWith("QT_") && key !== "QT_QPA_PLATFORM")
        query.append("env", `${key}=${value}`);
    await page.goto(`${url}qt-test.html?${query}`);
    const failed = page.waitForFunction(() => window.verdaniaState === "failed", { timeout: 0, polling: 200 })
      .catch(() => "closed");
    let timer;
    const timeout = new Promise((resolve) => { timer = setTimeout(resolve, 90000, "timeout"); });
    if ((await Promise.race([done, failed, timeout])) !== undefined)
      problems.push("the program did not finish its tests");
    clearTimeout(timer);
  } finally {
    await browser.close();
    server.close();
  }
  const totals = lines.map((line) => /^Totals: (\d+) passed, (\d+) failed, (\d+) skipped/.exec(line)).find(Boolean);
  if (!totals)
    problems.push("no totals line: the program ran no test");
  else if (Number(totals[1]) === 0)
    problems.push("no test passed");
  else if (Number(totals[2]) > 0)
    problems.push(`${totals[2]} failed`);
  if (problems.length) {
    console.error(`FAIL: ${program}: ${problems.join("; ")}`);
    process.exit(1);
  }
  console.log(`PASS: ${program}: ${totals[1]} passed, ${totals[3]} skipped`);
}

main().catch((error) => {
  console.error("FAIL:", error);
  process.exit(1);
});

// SPDX-License-Identifier: MIT
// Lighthouse's mobile audit of the page finds nothing against its
// accessibility or best practices. Its performance score is a timing, so
// bench/web-bench.js reports it instead.
"use strict";

const { pathToFileURL } = require("url");
const { fail, serve, launch, run } = require("./browser");

run("Lighthouse gives accessibility and best practices full marks", async () => {
  const { url, stop } = await serve();
  const browser = await launch();
  try {
    // Lighthouse is an ES module, which NODE_PATH does not reach by name.
    const { default: lighthouse } = await import(pathToFileURL(require.resolve("lighthouse/core/index.js")));
    const { lhr } = await lighthouse(url, { port: Number(new URL(browser.wsEndpoint()).port), logLevel: "error",
      onlyCategories: ["accessibility", "best-practices"] });
    if (lhr.runtimeError)
      fail(`Lighthouse could not audit the page: ${lhr.runtimeError.message}`);
    const below = Object.values(lhr.categories).filter((category) => category.score !== 1).map((category) => {
      const audits = category.auditRefs.map((ref) => lhr.audits[ref.id])
        .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode === "binary");
      return `${category.id} ${Math.round(category.score * 100)} (${audits.map((audit) => audit.id).join(", ")})`;
    });
    if (below.length)
      fail(`Lighthouse: ${below.join("; ")}`);
  } finally {
    await browser.close();
    stop();
  }
});

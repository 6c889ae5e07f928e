// SPDX-License-Identifier: MIT
// Loads the game's WebAssembly build into the page: checks what the browser
// offers, shows progress while the .wasm downloads and compiles, hands the
// canvas to Qt, and replaces the page when the game ends.
"use strict";

function verdaniaStart(page) {
  function say(text) {
    page.message.textContent = text;
    page.progress.style.display = "none";
    page.canvas.style.display = "none";
    page.notice.style.display = "block";
  }

  // Qt draws through WebGL: without it or WebAssembly nothing could run.
  function missing() {
    if (typeof WebAssembly !== "object")
      return "WebAssembly";
    const canvas = document.createElement("canvas");
    if (!(canvas.getContext("webgl2") || canvas.getContext("webgl")))
      return "WebGL";
    return null;
  }

  function ended() {
    page.notice.replaceChildren();
    const text = document.createElement("p");
    text.textContent = "The game has ended. ";
    const again = document.createElement("a");
    again.href = location.pathname;
    again.textContent = "Start again";
    text.append(again);
    page.notice.append(text);
    page.canvas.style.display = "none";
    page.notice.style.display = "block";
    window.verdaniaState = "ended";
  }

  function failed(error) {
    say("Verdania could not start: " + error);
    window.verdaniaState = "failed";
  }

  const lacking = missing();
  if (lacking) {
    say("Verdania needs a browser with " + lacking + " turned on, which this one does not offer.");
    window.verdaniaState = "unsupported";
    return;
  }

  // Reads the .wasm in pieces, so the bar shows how much has arrived.
  async function download(url) {
    const response = await fetch(url);
    if (!response.ok)
      throw new Error(url + ": " + response.status + " " + response.statusText);
    const total = Number(response.headers.get("Content-Length")) || 0;
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done)
        break;
      chunks.push(value);
      received += value.length;
      // A compressed transfer reports the compressed length: stop at full.
      if (total > 0)
        page.progress.value = Math.min(received / total, 1);
    }
    const bytes = new Uint8Array(received);
    let offset = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, offset);
      offset += chunk.length;
    }
    return bytes;
  }

  function script(url) {
    return new Promise((resolve, reject) => {
      const element = document.createElement("script");
      element.src = url;
      element.onload = resolve;
      element.onerror = () => reject(new Error(url + " did not load"));
      document.body.append(element);
    });
  }

  async function run() {
    const [bytes] = await Promise.all([download(page.program + ".wasm"), script(page.program + ".js")]);
    page.message.textContent = "Starting Verdania\u2026";
    page.progress.removeAttribute("value");
    const wasm = await WebAssembly.compile(bytes);
    const settings = {
      qtContainerElements: [page.canvas],
      qtFontDpi: 96,
      arguments: page.arguments || [],
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(wasm, imports).then((instance) => done(instance, wasm), failed);
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onExit: page.onExit || ended,
      onAbort: (what) => failed(what),
      // Environment variables: only test pages give them, to programs that
      // export emscripten's ENV; the game takes none.
      preRun: [(module) => page.environment && Object.assign(module.ENV, page.environment)],
    };
    // Shown before Qt starts, so its first screen gets the canvas's real size.
    page.notice.style.display = "none";
    page.canvas.style.display = "block";
    window.verdaniaState = "running";
    await createQtAppInstance(settings);
  }

  run().catch((error) => failed(error.message || String(error)));
}

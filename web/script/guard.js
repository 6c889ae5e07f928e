// SPDX-License-Identifier: MIT
// The start-up's safety net, at the top of the page so that it runs even
// when the rest is damaged: whatever stops the start-up, a script cut short
// or missing included, the player reads why instead of a dead page.
"use strict";

let startBegun = false;

// The page's script has begun the start-up; from here it reports its own end.
function beginStart() {
  startBegun = true;
}

function failed(error) {
  const notice = document.createElement("p");
  notice.className = "notice";
  notice.setAttribute("role", "alert");
  notice.textContent = "Verdania could not start. Reload the page to try again, or open it in another browser.";
  const detail = document.createElement("p");
  detail.className = "notice";
  detail.textContent = `What went wrong: ${error && error.message ? error.message : error}`;
  // A page cut short may lack the garden's place, or even its body.
  const place = document.getElementById("playfield") || document.body || document.documentElement;
  place.replaceChildren(notice, detail);
  // Menus that would do nothing are not offered.
  const header = document.querySelector("header");
  if (header)
    header.hidden = true;
  document.documentElement.dataset.state = "failed";
}

{
  // Until the garden runs, an error anywhere ends the start-up with a message.
  const early = (event) => {
    if (!document.documentElement.dataset.state)
      failed(event.error || event.reason || event.message);
  };
  window.addEventListener("error", early);
  window.addEventListener("unhandledrejection", early);
  // Once the page is read, a script that never began was cut or is missing.
  document.addEventListener("DOMContentLoaded", () => {
    if (!startBegun && !document.documentElement.dataset.state)
      failed("the page is incomplete; its script is damaged or missing");
  });
}

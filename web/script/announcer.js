// SPDX-License-Identifier: MIT
// The live region: what a screen reader hears of a change that moves no focus.
function createAnnouncer(region) {
  return {
    // Says text once, also when it repeats the last.
    say(text) {
      region.textContent = region.textContent === text ? `${text}\u00a0` : text;
    },
    // A browser says the region again when the page behind a dialog comes back.
    hush() {
      region.textContent = "";
    },
  };
}

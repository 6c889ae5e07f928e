// SPDX-License-Identifier: MIT
// Every phrase the page says to a listener, in one place.
function createPhrases(flowers) {
  const kind = (value) => (value ? flowers[value - 1] : "empty");
  const count = (value) => (value === 1 ? "1 flower" : `${value} flowers`);
  return {
    // A cell's content: a flower's name, or empty.
    kind,
    cell: (x, y, value) => `Row ${y}, column ${x}: ${kind(value)}`,
    count,
    playing: "Playing",
    stopped: (value) => `Stopped: ${count(value)}`,
    still: (value) => `The garden is still: ${count(value)}`,
  };
}

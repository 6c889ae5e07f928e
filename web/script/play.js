// SPDX-License-Identifier: MIT
// What the player does to the garden, and the clock that plays it; each
// command gives what a listener hears of it.
function createPlay({ model, view, announcer, phrases, intervalMs }) {
  let timer = 0;
  let lastTickChanged = true;
  // Whether the player has done anything to this garden yet.
  let acted = false;

  const flowers = () => model.gardenFlowerCount();

  function toggle(x, y) {
    acted = true;
    lastTickChanged = true;
    model.gardenToggle(x, y);
    view.select(x, y, false);
    view.followModel(Boolean(timer));
    // A screen reader says a focused cell's new name on no browser, and its
    // pressed state not when it equals the last it said for that cell.
    announcer.say(phrases.content(model.gardenCell(x, y)));
  }

  function change(operation) {
    acted = true;
    lastTickChanged = true;
    operation();
    view.followModel(false);
    return phrases.changed(flowers());
  }

  const board = () => {
    const cells = [];
    const size = view.size;
    for (let x = 1; x <= size; ++x)
      for (let y = 1; y <= size; ++y)
        cells.push(model.gardenCell(x, y));
    return cells.join();
  };

  // Ticks are silent while the garden changes; a listener hears once when it
  // has come to rest, which is when watching stops being worth it.
  function tick() {
    const before = board();
    model.gardenStep();
    view.followModel(true);
    const changed = board() !== before;
    if (!changed && lastTickChanged)
      announcer.say(phrases.still(flowers()));
    lastTickChanged = changed;
  }

  function halt() {
    clearInterval(timer);
    timer = 0;
  }

  return {
    toggle,
    clear: () => change(model.gardenClear),
    randomize: () => change(model.gardenRandomize),
    step: () => change(model.gardenStep),
    start() {
      acted = true;
      if (!timer)
        timer = setInterval(tick, intervalMs);
      return phrases.started;
    },
    stop() {
      halt();
      view.followModel(false);
      return phrases.stopped(flowers());
    },
    halt,
    hasActed: () => acted,
  };
}

// SPDX-License-Identifier: MIT
// The page's side of the game: it draws the garden the model holds, turns
// menus, clicks, taps and keys into calls on the model, and tells a screen
// reader what changed. The rules and the random sequence are the model's.
"use strict";

(() => {
  // Until the garden runs, an error anywhere ends the start-up with a message.
  const early = (event) => {
    if (!document.documentElement.dataset.state)
      failed(event.error || event.reason || event.message);
  };
  window.addEventListener("error", early);
  window.addEventListener("unhandledrejection", early);
  const facts = JSON.parse(document.getElementById("facts").textContent);
  const size = 10;
  const byId = (id) => document.getElementById(id);
  const canvas = byId("PaintBox");
  const grid = byId("Garden");
  const announcer = byId("Announcer");
  const about = byId("TDialogAbout");
  const memo = byId("Memo1");
  const header = document.querySelector("header");
  const titles = [...document.querySelectorAll('[role="menubar"] > [role="menuitem"]')];
  const style = getComputedStyle(document.documentElement);
  const background = style.getPropertyValue("--background").trim();
  // Around a garden smaller than the page, and the line at its edge.
  const surround = style.getPropertyValue("--surround").trim();
  const edge = style.getPropertyValue("--edge").trim();
  // The desktop's cell at its design size: the garden is never squashed beyond it.
  const designCell = { width: Math.floor(facts.designWidth / size), height: Math.floor(facts.designHeight / size) };

  let model = null;
  let pictures = [];
  let cell = { width: 0, height: 0 };
  let current = { x: 1, y: 1 };
  let timer = 0;
  let lastTickChanged = true;
  let moved = false;
  let renderPending = false;
  let returnFocus = null;
  let resizing = null;
  // Whether the last thing the player did was a touch of the screen.
  let touched = false;
  const buttons = [];
  const shownKinds = [];

  const setState = (state) => { document.documentElement.dataset.state = state; };
  const flowers = (count) => (count === 1 ? "1 flower" : `${count} flowers`);
  const cellName = (x, y) => {
    const kind = model.gardenCell(x, y);
    return `Row ${y}, column ${x}: ${kind ? facts.flowers[kind - 1] : "empty"}`;
  };

  // Says text once through the live region, also when it repeats the last.
  function announce(text) {
    announcer.textContent = announcer.textContent === text ? `${text}\u00a0` : text;
  }

  // --- The garden: a canvas draws it, a grid of buttons over it carries it ---
  function buildGrid() {
    for (let y = 1; y <= size; ++y) {
      const row = document.createElement("div");
      row.setAttribute("role", "row");
      for (let x = 1; x <= size; ++x) {
        const gridcell = document.createElement("div");
        gridcell.setAttribute("role", "gridcell");
        const button = document.createElement("button");
        button.type = "button";
        button.tabIndex = x === 1 && y === 1 ? 0 : -1;
        button.addEventListener("click", () => toggle(x, y));
        gridcell.append(button);
        row.append(gridcell);
        buttons.push(button);
        shownKinds.push(-1);
      }
      grid.append(row);
    }
    grid.addEventListener("keydown", gardenKey);
    // A cell the clock changed while it had the focus takes its name once the
    // focus is elsewhere, a little later, so the change does not reach the
    // screen reader while it still counts the cell as focused.
    grid.addEventListener("focusout", (event) => {
      const at = buttons.indexOf(event.target);
      if (at >= 0)
        setTimeout(() => {
          if (document.activeElement !== buttons[at])
            nameCell(at);
        }, 100);
    });
  }

  const buttonAt = (x, y) => buttons[(y - 1) * size + (x - 1)];

  function setCurrent(x, y, focus) {
    buttonAt(current.x, current.y).tabIndex = -1;
    current = { x, y };
    const button = buttonAt(x, y);
    nameCell(buttons.indexOf(button));
    button.tabIndex = 0;
    if (focus)
      button.focus();
  }

  // The arrows walk the garden and wrap at its edges, as the garden does;
  // Home and End go to the row's ends, with Ctrl to the garden's.
  function gardenKey(event) {
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    const move = moves[event.key];
    const wrap = (value) => ((value - 1 + size) % size) + 1;
    if (event.altKey || event.metaKey)
      return;
    if (move && !event.ctrlKey)
      setCurrent(wrap(current.x + move[0]), wrap(current.y + move[1]), true);
    else if (event.key === "Home" || event.key === "End") {
      const x = event.key === "Home" ? 1 : size;
      setCurrent(x, event.ctrlKey ? x : current.y, true);
    } else
      return;
    event.preventDefault();
  }

  // The cells stay whole pixels, and their shape between a square and the
  // desktop's design cell, so a phone's tall screen does not stretch them.
  // Like the desktop, the garden sits at the top left; where it leaves a
  // strip of half a cell or more (a phone's height, a large screen's width)
  // it is centred on that side, the space around it a shade darker and its
  // edge drawn, so a player sees where the garden ends.
  let origin = { x: 0, y: 0 };
  let framed = false;
  function layout() {
    const area = byId("playfield");
    const width = area.clientWidth, height = area.clientHeight;
    const cellHeight = Math.min(Math.floor(height / size), Math.floor(width / size));
    const cellWidth = Math.min(Math.floor(width / size), Math.floor((cellHeight * designCell.width) / designCell.height));
    cell = { width: cellWidth, height: cellHeight };
    const spare = { x: width - cellWidth * size, y: height - cellHeight * size };
    origin = {
      x: spare.x >= cellWidth / 2 ? Math.floor(spare.x / 2) : 0,
      y: spare.y >= cellHeight / 2 ? Math.floor(spare.y / 2) : 0,
    };
    framed = Boolean(origin.x || origin.y);
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    grid.style.left = `${origin.x}px`;
    grid.style.top = `${origin.y}px`;
    grid.style.width = `${cellWidth * size}px`;
    for (const row of grid.children)
      row.style.height = `${cellHeight}px`;
    for (const button of buttons)
      button.parentElement.style.width = `${cellWidth}px`;
    render();
    sharpen();
  }

  // Like the desktop: the background first, then each flower's picture
  // stretched into its cell, x outer and y inner; empty cells are not drawn.
  function render() {
    renderPending = false;
    const context = canvas.getContext("2d");
    const ratio = canvas.width / Math.max(1, canvas.clientWidth);
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    const garden = { width: cell.width * size, height: cell.height * size };
    context.fillStyle = framed ? surround : background;
    context.fillRect(0, 0, canvas.width, canvas.height);
    if (framed) {
      context.strokeStyle = edge;
      context.lineWidth = 1;
      context.strokeRect(origin.x - 0.5, origin.y - 0.5, garden.width + 1, garden.height + 1);
    }
    context.fillStyle = background;
    context.fillRect(origin.x, origin.y, garden.width, garden.height);
    for (let x = 1; x <= size; ++x) {
      for (let y = 1; y <= size; ++y) {
        const kind = model.gardenCell(x, y);
        const picture = pictures[kind - 1];
        if (kind && picture && picture.complete && picture.naturalWidth && cell.width && cell.height)
          context.drawImage(picture, origin.x + cell.width * (x - 1), origin.y + cell.height * (y - 1),
            cell.width, cell.height);
      }
    }
  }

  function nameCell(at) {
    const x = (at % size) + 1, y = Math.floor(at / size) + 1;
    const kind = model.gardenCell(x, y);
    if (shownKinds[at] === kind)
      return;
    shownKinds[at] = kind;
    buttons[at].setAttribute("aria-label", cellName(x, y));
    buttons[at].setAttribute("aria-pressed", kind ? "true" : "false");
  }

  // The cells' names follow the model ten at a time: a hundred changes at
  // once flood a screen reader, which then drops what the live region says.
  // The current cell is named at once, as the focus goes back there. While
  // the clock changes the focused cell, it keeps its name, or each tick
  // would be spoken: it is named when the focus leaves it. The grid is
  // marked busy until every cell has its name.
  let naming = 0;
  function requestRender(spareFocused) {
    const focused = spareFocused ? buttons.indexOf(document.activeElement) : -1;
    const first = buttons.indexOf(buttonAt(current.x, current.y));
    if (first !== focused)
      nameCell(first);
    const pending = [...buttons.keys()].filter((at) => at !== focused && at !== first);
    clearTimeout(naming);
    grid.setAttribute("aria-busy", "true");
    const slice = () => {
      pending.splice(0, 10).forEach(nameCell);
      naming = pending.length ? setTimeout(slice, 40) : 0;
      if (!naming)
        grid.removeAttribute("aria-busy");
    };
    naming = setTimeout(slice, 40);
    if (!renderPending) {
      renderPending = true;
      requestAnimationFrame(render);
    }
  }

  // --- What the player does to the garden ---
  function toggle(x, y) {
    moved = true;
    lastTickChanged = true;
    model.gardenToggle(x, y);
    setCurrent(x, y, false);
    // The cell's own pressed state tells a screen reader the change.
    nameCell((y - 1) * size + (x - 1));
    requestRender(Boolean(timer));
  }

  function changeGarden(operation) {
    moved = true;
    lastTickChanged = true;
    operation();
    requestRender(false);
    return flowers(model.gardenFlowerCount());
  }

  const board = () => {
    const cells = [];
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
    requestRender(true);
    const changed = board() !== before;
    if (!changed && lastTickChanged)
      announce(`The garden is still: ${flowers(model.gardenFlowerCount())}`);
    lastTickChanged = changed;
  }

  function startPlay() {
    moved = true;
    if (!timer)
      timer = setInterval(tick, facts.playIntervalMs);
    return "Playing";
  }

  function stopPlay() {
    clearInterval(timer);
    timer = 0;
    requestRender(false);
    return `Stopped: ${flowers(model.gardenFlowerCount())}`;
  }

  function showAbout() {
    // Every opening shows the text as it ships, whatever was typed before.
    memo.value = memo.defaultValue;
    // A browser says the live region again when the page behind comes back.
    announcer.textContent = "";
    // The dialog takes the focus first (Firefox's Orca hears it open only
    // so), and keeps it after a tap, so a phone's keyboard stays down while
    // its text is read. A keyboard or mouse player gets the text's caret a
    // frame later, as on the desktop.
    about.showModal();
    memo.setSelectionRange(0, 0);
    memo.scrollTop = 0;
    if (touched) {
      about.focus();
      return;
    }
    requestAnimationFrame(() => requestAnimationFrame(() => {
      if (about.open && document.activeElement !== memo) {
        memo.focus();
        memo.setSelectionRange(0, 0);
      }
    }));
  }

  function exitGame() {
    clearInterval(timer);
    timer = 0;
    resizing.disconnect();
    if (about.open)
      about.close();
    const page = document.createElement("main");
    page.className = "ended";
    const heading = document.createElement("h1");
    heading.textContent = "Verdania";
    heading.tabIndex = -1;
    const said = document.createElement("p");
    said.textContent = "The game has ended.";
    const again = document.createElement("a");
    again.href = "./";
    again.textContent = "Play again";
    page.append(heading, said, again);
    document.body.replaceChildren(page);
    document.body.style.overflow = "auto";
    heading.focus();
    setState("ended");
  }

  // What the menus do to the garden; each gives what a listener hears of it.
  const gardenCommands = {
    ActionClear: () => changeGarden(model.gardenClear),
    ActionRandomize: () => changeGarden(model.gardenRandomize),
    ActionDoStep: () => changeGarden(model.gardenStep),
    ActionStartPlay: startPlay,
    ActionStopPlay: stopPlay,
  };
  const commands = { MenuItemAbout: showAbout, FileExit: exitGame };

  // --- The menu bar: roving focus over the titles, a popup per title ---
  let open = null;
  const popupOf = (title) => byId(title.getAttribute("aria-controls"));
  const itemsOf = (title) => [...popupOf(title).children];

  function setRovingTitle(title) {
    for (const other of titles)
      other.tabIndex = other === title ? 0 : -1;
  }

  // Opens a title's menu; a mouse opens it with nothing highlighted.
  function openMenu(title, highlight) {
    if (open && open !== title)
      closeMenu(false);
    open = title;
    setRovingTitle(title);
    const popup = popupOf(title);
    popup.style.left = `${title.offsetLeft}px`;
    popup.hidden = false;
    title.setAttribute("aria-expanded", "true");
    const items = itemsOf(title);
    if (highlight === "first")
      items[0].focus();
    else if (highlight === "last")
      items[items.length - 1].focus();
    else
      title.focus();
  }

  function closeMenu(focusTitle) {
    if (!open)
      return;
    const title = open;
    open = null;
    popupOf(title).hidden = true;
    title.setAttribute("aria-expanded", "false");
    if (focusTitle)
      title.focus();
  }

  // Back to where the player was before the menu bar, as the desktop does.
  function leaveMenus() {
    closeMenu(false);
    if (returnFocus && returnFocus.isConnected)
      returnFocus.focus();
    else
      titles.find((title) => title.tabIndex === 0).focus();
  }

  // The garden changes while the focus is still in the menu: the cell it
  // goes back to is then spoken as it is now, and the summary after it.
  function pick(item) {
    const change = gardenCommands[item.dataset.command];
    if (!change) {
      leaveMenus();
      commands[item.dataset.command]();
      return;
    }
    const said = change();
    // A frame later, so the cells' changes reach the screen reader before the focus does.
    requestAnimationFrame(() => requestAnimationFrame(() => {
      leaveMenus();
      announce(said);
    }));
  }

  function neighbourTitle(title, step) {
    return titles[(titles.indexOf(title) + step + titles.length) % titles.length];
  }

  function titleKey(event) {
    const title = event.currentTarget;
    const key = event.key;
    if (key === "ArrowDown" || key === "Enter" || key === " ")
      openMenu(title, "first");
    else if (key === "ArrowUp")
      openMenu(title, "last");
    else if (key === "ArrowLeft" || key === "ArrowRight") {
      const next = neighbourTitle(title, key === "ArrowLeft" ? -1 : 1);
      if (open)
        openMenu(next, null);
      else {
        setRovingTitle(next);
        next.focus();
      }
    } else if (key === "Home" || key === "End") {
      const next = titles[key === "Home" ? 0 : titles.length - 1];
      if (open)
        openMenu(next, null);
      else {
        setRovingTitle(next);
        next.focus();
      }
    } else if (key === "Escape" && open)
      closeMenu(true);
    else if (key === "Escape" || key === "F10")
      leaveMenus();
    else
      return;
    event.preventDefault();
  }

  function itemKey(event) {
    const item = event.target.closest('[role="menuitem"]');
    if (!item || !open)
      return;
    const items = itemsOf(open);
    const at = items.indexOf(item);
    const key = event.key;
    if (key === "ArrowDown" || key === "ArrowUp")
      items[(at + (key === "ArrowDown" ? 1 : -1) + items.length) % items.length].focus();
    else if (key === "Home" || key === "End")
      items[key === "Home" ? 0 : items.length - 1].focus();
    else if (key === "Enter" || key === " ")
      pick(item);
    else if (key === "Escape")
      closeMenu(true);
    else if (key === "ArrowLeft" || key === "ArrowRight")
      openMenu(neighbourTitle(open, key === "ArrowLeft" ? -1 : 1), "first");
    else if (key === "F10")
      leaveMenus();
    else if (key === "Tab") {
      closeMenu(false);
      return;
    } else if (key.length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey) {
      // An access key picks its entry; any other letter goes to the next
      // entry it starts.
      const letter = key.toLowerCase();
      const marked = items.find((candidate) => candidate.dataset.mnemonic === letter);
      const starting = [...items.slice(at + 1), ...items.slice(0, at + 1)]
        .find((candidate) => candidate.textContent.trim().toLowerCase().startsWith(letter));
      if (marked)
        pick(marked);
      else if (starting)
        starting.focus();
      else
        return;
    } else
      return;
    event.preventDefault();
  }

  function buildMenus() {
    for (const title of titles) {
      title.addEventListener("click", () => {
        if (open === title)
          closeMenu(true);
        else
          openMenu(title, null);
      });
      // With a menu open, pointing at another title opens that one instead.
      title.addEventListener("pointerenter", () => {
        if (open && open !== title)
          openMenu(title, null);
      });
      title.addEventListener("keydown", titleKey);
      const popup = popupOf(title);
      popup.addEventListener("keydown", itemKey);
      popup.addEventListener("click", (event) => {
        const item = event.target.closest('[role="menuitem"]');
        if (item)
          pick(item);
      });
      popup.addEventListener("pointermove", (event) => {
        const item = event.target.closest('[role="menuitem"]');
        if (item && document.activeElement !== item)
          item.focus();
      });
    }
    // Remember where the player was, to go back there from the menus.
    document.addEventListener("focusin", (event) => {
      if (!header.contains(event.target) && !about.contains(event.target))
        returnFocus = event.target;
    });
    header.addEventListener("focusout", (event) => {
      if (open && !header.contains(event.relatedTarget))
        closeMenu(false);
    });
    // A click outside an open menu only closes it, as on the desktop.
    let swallow = false;
    document.addEventListener("keydown", () => { touched = false; }, true);
    document.addEventListener("pointerdown", (event) => {
      touched = event.pointerType === "touch";
      swallow = Boolean(open) && !header.contains(event.target);
      if (swallow)
        closeMenu(false);
    }, true);
    document.addEventListener("click", (event) => {
      if (swallow) {
        swallow = false;
        event.stopPropagation();
        event.preventDefault();
      }
    }, true);
    // F10 reaches the menu bar's first title, where the browser leaves the key to the page.
    document.addEventListener("keydown", (event) => {
      if (event.key !== "F10" || about.open || header.contains(event.target))
        return;
      event.preventDefault();
      setRovingTitle(titles[0]);
      titles[0].focus();
    });
  }

  function buildAbout() {
    byId("AboutClose").addEventListener("click", () => about.close());
    // A click on the page behind lands on the dialog's backdrop: it must not
    // take the keyboard from the text either.
    about.addEventListener("mousedown", (event) => {
      if (event.target === about)
        event.preventDefault();
    });
    // The browser puts the focus back where it was before About while the
    // page behind is still out of the accessibility tree, and a screen reader
    // does not hear it arrive: so it arrives again a moment later, unless the
    // player has put it somewhere (a menu) in the meantime.
    about.addEventListener("close", () => {
      document.activeElement.blur();
      setTimeout(() => {
        const unplaced = !document.activeElement || document.activeElement === document.body;
        if (!about.open && unplaced && returnFocus && returnFocus.isConnected)
          returnFocus.focus();
      }, 100);
    });
  }

  // --- Start-up: the model first, the garden's first frame, then the rest ---
  // The module is in the page, so the game also starts from a folder (file://),
  // where a browser fetches nothing for a page.
  async function loadModel() {
    const text = byId("model").textContent.trim();
    const bytes = Uint8Array.from(atob(text), (char) => char.charCodeAt(0));
    const module = await WebAssembly.instantiate(bytes, {});
    const exports = module.instance.exports;
    exports._initialize();
    return exports;
  }

  // The pictures are the page's own small images, which came with it.
  function loadPictures() {
    pictures = [...byId("Pictures").children];
    for (const picture of pictures) {
      picture.addEventListener("load", () => {
        sharpen();
        requestAnimationFrame(render);
      });
    }
  }

  // A cell of more device pixels than the small picture gets the full one,
  // loaded once; until then the small one stands in.
  let sharpening = false;
  function sharpen() {
    const small = pictures.length ? pictures[0].naturalWidth : 0;
    if (sharpening || !small || Math.max(cell.width, cell.height) * (window.devicePixelRatio || 1) <= small)
      return;
    sharpening = true;
    pictures.forEach((picture, index) => {
      const full = new Image();
      full.addEventListener("load", () => {
        pictures[index] = full;
        requestAnimationFrame(render);
      });
      full.src = picture.dataset.full;
    });
  }

  // Installing and working offline are for a page served over the web: from
  // a folder (file://) a browser refuses the manifest and the worker, and the
  // files are at hand anyway.
  function registerWorker() {
    if (!/^https?:$/.test(location.protocol))
      return;
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "verdania.webmanifest";
    document.head.append(manifest);
    if (!("serviceWorker" in navigator))
      return;
    // A new version takes over at the next visit; reload into it at once
    // unless the player has already started playing this one.
    const updating = Boolean(navigator.serviceWorker.controller);
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (updating && !moved && document.documentElement.dataset.state === "running")
        location.reload();
    });
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }

  // Whatever stops the start-up, the player reads why instead of a dead page.
  function failed(error) {
    const notice = document.createElement("p");
    notice.className = "notice";
    notice.setAttribute("role", "alert");
    notice.textContent = "Verdania could not start. Reload the page to try again, or open it in another browser.";
    const detail = document.createElement("p");
    detail.className = "notice";
    detail.textContent = `What went wrong: ${error && error.message ? error.message : error}`;
    document.getElementById("playfield").replaceChildren(notice, detail);
    // Menus that would do nothing are not offered.
    document.querySelector("header").hidden = true;
    // Directly, as this may run before the rest of the script has.
    document.documentElement.dataset.state = "failed";
  }

  async function start() {
    if (typeof WebAssembly !== "object") {
      byId("playfield").innerHTML = '<p class="notice">Verdania needs a browser with WebAssembly.</p>';
      setState("unsupported");
      return;
    }
    model = await loadModel();
    loadPictures();
    buildGrid();
    buildMenus();
    buildAbout();
    // Named all at once at the start, before any screen reader listens.
    buttons.forEach((_, at) => nameCell(at));
    requestRender(false);
    layout();
    resizing = new ResizeObserver(layout);
    resizing.observe(byId("playfield"));
    await new Promise((resolve) => requestAnimationFrame(resolve));
    performance.mark("verdania-first-frame");
    setState("running");
    registerWorker();
  }

  start().catch((error) => {
    if (resizing)
      resizing.disconnect();
    failed(error);
  });
})();

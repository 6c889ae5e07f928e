// SPDX-License-Identifier: MIT
// The garden as the page shows it: a canvas draws the model's flowers, a grid
// of buttons over it carries their names, the focus and the clicks. It holds
// no game state; a click goes to onToggle.
function createGardenView({ model, facts, phrases, area, canvas, grid, pictures: shipped, onToggle }) {
  const size = facts.gardenSize;
  const style = getComputedStyle(document.documentElement);
  const background = style.getPropertyValue("--background").trim();
  // Around a garden smaller than the page, and the line at its edge.
  const surround = style.getPropertyValue("--surround").trim();
  const edge = style.getPropertyValue("--edge").trim();
  // The desktop's cell at its design size: the garden is never squashed beyond it.
  const designCell = { width: Math.floor(facts.designWidth / size), height: Math.floor(facts.designHeight / size) };
  const buttons = [];
  const shownKinds = [];
  let pictures = [...shipped];
  let cell = { width: 0, height: 0 };
  let current = { x: 1, y: 1 };
  let paintPending = false;

  const buttonAt = (x, y) => buttons[(y - 1) * size + (x - 1)];

  grid.setAttribute("aria-label", phrases.garden);
  for (let y = 1; y <= size; ++y) {
    const row = document.createElement("div");
    row.setAttribute("role", "row");
    for (let x = 1; x <= size; ++x) {
      const gridcell = document.createElement("div");
      gridcell.setAttribute("role", "gridcell");
      const button = document.createElement("button");
      button.type = "button";
      button.tabIndex = x === 1 && y === 1 ? 0 : -1;
      button.addEventListener("click", () => onToggle(x, y));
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

  function select(x, y, focus) {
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
      select(wrap(current.x + move[0]), wrap(current.y + move[1]), true);
    else if (event.key === "Home" || event.key === "End") {
      const x = event.key === "Home" ? 1 : size;
      select(x, event.ctrlKey ? x : current.y, true);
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
    paintPending = false;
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
    buttons[at].setAttribute("aria-label", phrases.cell(x, y, kind));
    buttons[at].setAttribute("aria-pressed", kind ? "true" : "false");
  }

  // After the model changed: the cells' names follow it a few at a time, as a
  // hundred changes at once flood a screen reader, which then drops what the
  // live region says. The current cell is named at once, as the focus goes
  // back there. While the clock changes the focused cell (spareFocused), it
  // keeps its name, or each tick would be spoken: it is named when the focus
  // leaves it. The grid is marked busy until every cell has its name. The
  // picture is painted at the next frame.
  let naming = 0;
  // As many slices as fit in half an interval, or half a second, and the
  // cells shared among them: never more a slice than the build allows, whose
  // floor under the interval keeps every name ahead of the next step.
  const slices = Math.floor(Math.min(facts.playIntervalMs / 2, 500) / facts.renameSliceMs);
  const perSlice = Math.min(facts.renameSliceMost, Math.ceil(size * size / slices));
  function followModel(spareFocused) {
    const focused = spareFocused ? buttons.indexOf(document.activeElement) : -1;
    const first = buttons.indexOf(buttonAt(current.x, current.y));
    if (first !== focused)
      nameCell(first);
    const pending = [...buttons.keys()].filter((at) => at !== focused && at !== first);
    clearTimeout(naming);
    grid.setAttribute("aria-busy", "true");
    const slice = () => {
      pending.splice(0, perSlice).forEach(nameCell);
      naming = pending.length ? setTimeout(slice, facts.renameSliceMs) : 0;
      if (!naming)
        grid.removeAttribute("aria-busy");
    };
    naming = setTimeout(slice, facts.renameSliceMs);
    if (!paintPending) {
      paintPending = true;
      requestAnimationFrame(render);
    }
  }

  // A file's bytes if they are the ones its digest names. Where the page
  // can digest (a secure context, as a worker needs) it checks them itself,
  // quietly; elsewhere the fetch does, and says so in the console.
  async function ownVersion(url, integrity) {
    const response = await fetch(url, crypto.subtle ? {} : { integrity });
    const bytes = await response.arrayBuffer();
    if (crypto.subtle) {
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
      if (`sha256-${btoa(String.fromCharCode(...digest))}` !== integrity)
        throw new Error(`${url} is another version's`);
    }
    return new Blob([bytes], { type: response.headers.get("Content-Type") || "" });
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
      // Served, a picture must be this page's version's: after an update the
      // page keeps its small ones rather than mix in the new version's.
      if (!/^https?:$/.test(location.protocol)) {
        full.src = picture.dataset.full;
        return;
      }
      ownVersion(picture.dataset.full, picture.dataset.integrity)
        .then((blob) => {
          full.addEventListener("load", () => URL.revokeObjectURL(full.src), { once: true });
          full.src = URL.createObjectURL(blob);
        })
        .catch(() => {});
    });
  }

  for (const picture of pictures) {
    picture.addEventListener("load", () => {
      sharpen();
      requestAnimationFrame(render);
    });
  }
  // Named all at once at the start, before any screen reader listens.
  buttons.forEach((_, at) => nameCell(at));

  return { size, layout, select, followModel };
}

// SPDX-License-Identifier: MIT
// Start-up, and the one place the page's parts are wired together: the model
// first, the garden's first frame, then the rest.

// failed() and the net for errors before the garden runs are guard.js's,
// in the page's head.
beginStart();

const byId = (id) => document.getElementById(id);
const setState = (state) => { document.documentElement.dataset.state = state; };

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

// Installing and working offline are for a page served over the web: from
// a folder (file://) a browser refuses the manifest and the worker, and the
// files are at hand anyway.
function registerWorker(release, hasActed) {
  if (!/^https?:$/.test(location.protocol))
    return;
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "verdania.webmanifest";
  document.head.append(manifest);
  if (!("serviceWorker" in navigator))
    return;
  // A new version takes the worker at once and tells every page. A page it
  // would cost nothing moves to it at once; one in play moves when next
  // shown, unless played since. Until then it keeps its own version whole:
  // the pictures it loads are checked against its own digests.
  let stale = false, usedSince = false;
  const moveOn = () => {
    if (stale && !usedSince && document.visibilityState === "visible" &&
        document.documentElement.dataset.state === "running")
      location.reload();
  };
  navigator.serviceWorker.addEventListener("message", (event) => {
    if (stale || !event.data || !event.data.release || event.data.release === release)
      return;
    stale = true;
    if (!hasActed())
      moveOn();
  });
  for (const type of ["pointerdown", "keydown"])
    document.addEventListener(type, () => { usedSince = stale; }, { capture: true });
  document.addEventListener("visibilitychange", moveOn);
  navigator.serviceWorker.startMessages();
  navigator.serviceWorker.register("sw.js").catch(() => {});
}

// Exit: the clock stops and the page says the game has ended.
function endPage() {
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

let resizing = null;

async function start() {
  if (typeof WebAssembly !== "object") {
    byId("playfield").innerHTML = '<p class="notice">Verdania needs a browser with WebAssembly.</p>';
    setState("unsupported");
    return;
  }
  const facts = JSON.parse(byId("facts").textContent);
  const model = await loadModel();
  const header = document.querySelector("header");
  const dialog = byId("TDialogAbout");
  const announcer = createAnnouncer(byId("Announcer"));
  const phrases = createPhrases(facts.flowers);
  let play = null;
  const view = createGardenView({
    model, facts, phrases, area: byId("playfield"), canvas: byId("PaintBox"), grid: byId("Garden"),
    pictures: byId("Pictures").children, onToggle: (x, y) => play.toggle(x, y),
  });
  play = createPlay({ model, view, announcer, phrases, intervalMs: facts.playIntervalMs });

  // Where the player was outside the menus and About, to go back there.
  let previous = null;
  document.addEventListener("focusin", (event) => {
    if (!header.contains(event.target) && !dialog.contains(event.target) && !event.target.closest('[role="menu"]'))
      previous = event.target;
  });
  const previousFocus = () => previous;
  const about = createAbout({ dialog, memo: byId("Memo1"), closeButton: byId("AboutClose"), announcer, previousFocus });

  // The page's commands, named as the form's actions; make-page.py fails the
  // build where this list and the form's differ.
  const commands = {
    MenuItemAbout: { elsewhere: about.show },
    FileExit: {
      elsewhere() {
        play.halt();
        resizing.disconnect();
        about.close();
        endPage();
      },
    },
    ActionClear: { change: play.clear },
    ActionRandomize: { change: play.randomize },
    ActionDoStep: { change: play.step },
    ActionStartPlay: { change: play.start },
    ActionStopPlay: { change: play.stop },
  };
  createMenubar({ header, commands, announcer, previousFocus });

  view.followModel(false);
  view.layout();
  resizing = new ResizeObserver(view.layout);
  resizing.observe(byId("playfield"));
  await new Promise((resolve) => requestAnimationFrame(resolve));
  performance.mark("verdania-first-frame");
  setState("running");
  registerWorker(facts.release, play.hasActed);
}

start().catch((error) => {
  if (resizing)
    resizing.disconnect();
  failed(error);
});

// SPDX-License-Identifier: MIT
// The menu bar: roving focus over the titles, a popup per title, each entry
// naming its command. A change runs while the focus is still in the menu and
// gives what a listener hears after it; any other command takes the focus
// elsewhere once the menu is closed. previousFocus gives where the player was
// before the menu bar, to go back there as the desktop does.
function createMenubar({ header, commands, announcer, previousFocus }) {
  const titles = [...header.querySelectorAll('[role="menubar"] > [role="menuitem"]')];
  let open = null;
  // While a picked command's menu is on its way out.
  let leaving = 0;
  const popupOf = (title) => document.getElementById(title.getAttribute("aria-controls"));
  // The menus open over the garden, outside the header.
  const popups = titles.map(popupOf);
  const inMenus = (node) => Boolean(node) && (header.contains(node) || popups.some((popup) => popup.contains(node)));
  const itemsOf = (title) => [...popupOf(title).children];

  function setRovingTitle(title) {
    for (const other of titles)
      other.tabIndex = other === title ? 0 : -1;
  }

  // A picked command's menu on its way out stays, if another opens meanwhile.
  function stayInMenus() {
    clearTimeout(leaving);
    leaving = 0;
    for (const popup of popups)
      popup.classList.remove("closing");
  }

  // Opens a title's menu; a mouse opens it with nothing highlighted.
  function openMenu(title, highlight) {
    stayInMenus();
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

  function leaveMenus() {
    closeMenu(false);
    const back = previousFocus();
    if (back && back.isConnected)
      back.focus();
    else
      titles.find((title) => title.tabIndex === 0).focus();
  }

  // The garden changes while the focus is still in the menu: the cell it
  // goes back to is then spoken as it is now.
  function pick(item) {
    const command = commands[item.dataset.command];
    if (command.elsewhere) {
      leaveMenus();
      command.elsewhere();
      return;
    }
    if (leaving)
      return;
    const said = command.change();
    // What it did is said first, by the live region, while the focus is
    // still on the entry; the focus goes back to the cell once the screen
    // reader has taken the summary (Orca says a live region's change a
    // tenth of a second after it), and the screen reader says the cell after
    // it. The menu is gone from sight at once. Leaving the menu takes it out
    // of the page, and a screen reader then comes to the cell from within
    // the garden: it says the cell without the landmarks and the table.
    announcer.say(said);
    item.closest('[role="menu"]').classList.add("closing");
    leaving = setTimeout(() => {
      stayInMenus();
      leaveMenus();
    }, item === document.activeElement ? 250 : 0);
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
    else if (key === "ArrowLeft" || key === "ArrowRight" || key === "Home" || key === "End") {
      const next = key === "Home" || key === "End" ? titles[key === "Home" ? 0 : titles.length - 1]
        : neighbourTitle(title, key === "ArrowLeft" ? -1 : 1);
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
      // Tab goes on from the menu's title, as the menus come after the garden.
      closeMenu(true);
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
  for (const part of [header, ...popups]) {
    part.addEventListener("focusout", (event) => {
      if (open && !inMenus(event.relatedTarget))
        closeMenu(false);
    });
  }
  // The player does not wait for a picked command's menu to go: it goes
  // at their next key or press, which then acts where the focus is back.
  function finishLeaving() {
    if (!leaving)
      return;
    stayInMenus();
    leaveMenus();
  }
  document.addEventListener("keydown", finishLeaving, true);
  // A click outside an open menu only closes it, as on the desktop.
  let swallow = false;
  document.addEventListener("pointerdown", (event) => {
    finishLeaving();
    swallow = Boolean(open) && !inMenus(event.target);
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
  // F10 reaches the menu bar's first title, where the browser leaves the key
  // to the page; a modal dialog keeps it.
  document.addEventListener("keydown", (event) => {
    if (event.key !== "F10" || document.querySelector("dialog[open]") || inMenus(event.target))
      return;
    event.preventDefault();
    setRovingTitle(titles[0]);
    titles[0].focus();
  });
}

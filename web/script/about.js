// SPDX-License-Identifier: MIT
// About: the desktop's text in a modal dialog, shown as it ships each time.
function createAbout({ dialog, memo, closeButton, announcer, previousFocus }) {
  // What the player last used: "key", "mouse" or "touch".
  let input = "key";
  document.addEventListener("keydown", () => { input = "key"; }, true);
  document.addEventListener("pointerdown", (event) => {
    input = event.pointerType === "touch" ? "touch" : "mouse";
  }, true);

  closeButton.addEventListener("click", () => dialog.close());
  // A click on the page behind lands on the dialog's backdrop: it must not
  // take the keyboard from the text either.
  dialog.addEventListener("mousedown", (event) => {
    if (event.target === dialog)
      event.preventDefault();
  });
  // The browser puts the focus back where it was before About while the
  // page behind is still out of the accessibility tree, and a screen reader
  // does not hear it arrive: so it arrives again a moment later, unless the
  // player has put it somewhere (a menu) in the meantime.
  dialog.addEventListener("close", () => {
    document.activeElement.blur();
    setTimeout(() => {
      const unplaced = !document.activeElement || document.activeElement === document.body;
      const back = previousFocus();
      if (!dialog.open && unplaced && back && back.isConnected)
        back.focus();
    }, 100);
  });

  function show() {
    // Every opening shows the text as it ships, whatever was typed before.
    memo.value = memo.defaultValue;
    announcer.hush();
    // The dialog takes the focus, and a screen reader says its name and
    // its text. It keeps the focus after a tap, so a phone's keyboard stays
    // down while the text is read, and after a key: Orca in Firefox says
    // nothing when the text takes the focus at a first opening, and of the
    // text only its first visual line. Tab reaches the text first. A mouse
    // player gets the text's caret a frame later, as on the desktop.
    dialog.showModal();
    memo.setSelectionRange(0, 0);
    memo.scrollTop = 0;
    if (input !== "mouse") {
      dialog.focus();
      return;
    }
    requestAnimationFrame(() => requestAnimationFrame(() => {
      if (dialog.open && document.activeElement !== memo) {
        memo.focus();
        memo.setSelectionRange(0, 0);
      }
    }));
  }

  return {
    show,
    close() {
      if (dialog.open)
        dialog.close();
    },
  };
}

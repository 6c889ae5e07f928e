# SPDX-License-Identifier: MIT
"""Reads and plays the running game through AT-SPI, as a screen reader does.

Usage: garden-atspi.py COMMAND [args]
  wait                 until the game and its garden are on the bus
  menus MENU...        checks the menu bar's menus and entries by name, each
                       MENU its title and entries' texts, a tab between
  cells                checks the garden's cells; prints a line per cell:
                       x y checked left top width height name
  describe             prints the garden's name, its summary
  hit LEFT TOP         prints the name of the cell at that screen point, or none
  press MENU ENTRY     presses a menu entry
  toggle X Y           toggles cell (x, y); prints its name before and after
                       and checks the name-change and checked-change events,
                       and the garden's one summary change
  about                opens About... and prints the dialog's text; both are
                       named "About", and the dialog described by the text's
                       first paragraph
  say ENTRY [ARGS]     prints what the desktop says for the phrases table's
                       ENTRY (src/accessibility/phrases.toml), its arguments
                       in the order column row kind count playing
The garden's side comes from VERDANIA_GARDEN_SIZE (facts.sh's garden_size),
the kinds' names from VERDANIA_FLOWER_NAMES (facts.sh's flower_names, one a
line).
Fails with a message and exit code 1.
"""
import functools
import importlib.util
import os
import sys
import time
from pathlib import Path

import pyatspi
from gi.repository import Atspi, GLib

SOURCES = Path(__file__).resolve().parents[2]
found = importlib.util.spec_from_file_location("phrases", SOURCES / "cmake" / "phrases.py")
phrases = importlib.util.module_from_spec(found)
found.loader.exec_module(phrases)
TABLE = phrases.load(SOURCES / "src" / "accessibility" / "phrases.toml")


def spoken(entry, *args):
    """What the desktop says for the table's entry."""
    tree = phrases.parse(TABLE, "desktop", entry)
    flowers = os.environ.get("VERDANIA_FLOWER_NAMES", "").splitlines()
    return phrases.say(tree, flowers, **dict(zip(phrases.arguments(tree), args)))


def garden_side():
    return int(os.environ["VERDANIA_GARDEN_SIZE"])


@functools.cache
def summaries():
    """The garden's name with any number of flowers, playing or not."""
    return {spoken("summary", count, playing)
            for count in range(garden_side() ** 2 + 1) for playing in (False, True)}


def kind_named(x, y, name):
    """The kind of flower cell (x, y) is named after, or None."""
    kinds = len(os.environ.get("VERDANIA_FLOWER_NAMES", "").splitlines())
    return next((kind for kind in range(kinds + 1) if spoken("cell", x, y, kind) == name), None)


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def children(node):
    return [node[i] for i in range(node.childCount)]


def find(node, role, name=None, depth=8):
    """The first node below node with this role (and name), breadth first."""
    level = [node]
    for _ in range(depth):
        following = []
        for parent in level:
            for child in children(parent):
                if child.getRole() == role and (name is None or child.name == name):
                    return child
                following.append(child)
        level = following
    return None


def game():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == "Verdania":
            return app
    fail("no application named Verdania on the accessibility bus")


def is_garden(node):
    return node.getRole() == pyatspi.ROLE_LIST and node.name in summaries()


def find_garden(node, depth=8):
    level = [node]
    for _ in range(depth):
        following = []
        for parent in level:
            for child in children(parent):
                if is_garden(child):
                    return child
                following.append(child)
        level = following
    return None


def garden():
    table = find_garden(game())
    if table is None:
        fail("no garden")
    return table


def action_index(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return i
    fail(f"'{node.name}' has no action {name}")


def menu_entry(menu, entry):
    bar = find(game(), pyatspi.ROLE_MENU_BAR)
    title = next((item for item in children(bar) if item.name == menu), None)
    if title is None:
        fail(f"no menu {menu}")
    popup = find(title, pyatspi.ROLE_MENU, depth=1) or find(title, pyatspi.ROLE_POPUP_MENU, depth=1)
    item = next((item for item in children(popup) if item.name == entry), None) if popup else None
    if item is None:
        fail(f"no entry {entry} in menu {menu}")
    return item


def cell_line(x, y, cell):
    box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    checked = int(cell.getState().contains(pyatspi.STATE_CHECKED))
    kind = kind_named(x, y, cell.name)
    if kind is None:
        fail(f"cell ({x}, {y}) is named '{cell.name}'")
    return f"{x} {y} {checked} {box.x} {box.y} {box.width} {box.height} {kind} {cell.name}"


def wait():
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        try:
            for app in children(pyatspi.Registry.getDesktop(0)):
                if app is not None and app.name == "Verdania" and find_garden(app):
                    return
        except GLib.Error:
            pass
        time.sleep(0.25)
    fail("the game's garden did not appear on the accessibility bus")


def menus(*forms):
    # As the form has them; a screen reader hears no access-key marker, and
    # no ellipsis, which it would read out as "dot dot dot".
    expected = {}
    for form in forms:
        title, *entries = form.replace("&", "").split("\t")
        expected[title] = [entry.removesuffix("...") for entry in entries]
    bar = find(game(), pyatspi.ROLE_MENU_BAR)
    if bar is None:
        fail("no menu bar")
    titles = [item.name for item in children(bar)]
    if titles != list(expected):
        fail(f"menus are {titles}, not {list(expected)}")
    for menu, entries in expected.items():
        for entry in entries:
            menu_entry(menu, entry)


def cell_at(x, y):
    size = garden_side()
    return garden().getChildAtIndex((y - 1) * size + (x - 1))


def cells():
    size = garden_side()
    table = garden()
    if table.childCount != size * size:
        fail(f"the garden has {table.childCount} children, not {size * size}")
    # No table interface: Orca would read a whole row on every Up and Down.
    if "Table" in pyatspi.listInterfaces(table):
        fail("the garden offers a table interface")
    for y in range(1, size + 1):
        for x in range(1, size + 1):
            cell = cell_at(x, y)
            if cell.getRole() != pyatspi.ROLE_TABLE_CELL:
                fail(f"cell ({x}, {y}) is a {cell.getRoleName()}")
            print(cell_line(x, y, cell))


def describe():
    print(garden().name)


def hit(left, top):
    found = garden().queryComponent().getAccessibleAtPoint(left, top, pyatspi.DESKTOP_COORDS)
    is_cell = found is not None and found.getRole() == pyatspi.ROLE_TABLE_CELL
    print(found.name if is_cell else "none")


def press(menu, entry):
    item = menu_entry(menu, entry)
    item.queryAction().doAction(action_index(item, "Press"))


def toggle(x, y):
    cell = cell_at(x, y)
    before = cell.name
    heard = []

    def listen(event):
        heard.append((event.type, event.source.name if event.source else "", event.detail1))

    pyatspi.Registry.registerEventListener(listen, "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(listen, "object:state-changed:checked")

    def act():
        cell.queryAction().doAction(action_index(cell, "Toggle"))
        GLib.timeout_add(1500, pyatspi.Registry.stop)
        return False

    # The game learns of new listeners from the registry: give it a moment.
    GLib.timeout_add(1000, act)
    pyatspi.Registry.start()
    after = cell.name
    named = summaries()
    names = [source for kind, source, _ in heard
             if kind.startswith("object:property-change") and source not in named]
    changes = [source for kind, source, _ in heard if source in named]
    if len(changes) != 1:
        fail(f"the garden's summary changed {len(changes)} times: {changes}")
    checks = [source for kind, source, _ in heard if kind.startswith("object:state-changed")]
    if names != [after]:
        fail(f"name changes heard: {names}, expected one for '{after}'")
    if checks != [after]:
        fail(f"checked changes heard: {checks}, expected one for '{after}'")
    print(before)
    print(after)


def about():
    # The dialog is modal: the press returns only when it closes, so do not wait for it.
    Atspi.set_timeout(500, -1)
    try:
        press("Program", "About")
    except GLib.Error:
        pass
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        dialog = find(game(), pyatspi.ROLE_DIALOG, "About", depth=2)
        memo = find(dialog, pyatspi.ROLE_TEXT) if dialog else None
        if memo is not None:
            text = memo.queryText()
            whole = text.getText(0, text.characterCount)
            if dialog.description != whole.split("\n")[0]:
                fail(f"the About dialog is described as '{dialog.description}'")
            print(whole)
            return
        time.sleep(0.25)
    fail("no About dialog with a text")


def main(argv):
    commands = {"wait": wait, "menus": menus, "cells": cells, "describe": describe,
                "hit": hit, "press": press,
                "toggle": toggle, "about": about, "say": lambda *args: print(spoken(*args))}
    if len(argv) < 2 or argv[1] not in commands:
        fail(__doc__)
    args = [int(a) if a.lstrip("-").isdigit() else a for a in argv[2:]]
    commands[argv[1]](*args)


if __name__ == "__main__":
    main(sys.argv)

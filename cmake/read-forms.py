#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads the facts the forms and the model's header hold, with a real XML
parser, and writes them as JSON for cmake/Facts.cmake: the game window's menus
in menu-bar order, the About box's title and text, the connections both forms
make (so a test can look up every handler they name), and the garden's side.
Whatever is missing stops the configure with the form and what it lacks."""
import argparse
import json
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


class FormError(Exception):
    pass


def parse(path):
    try:
        return ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        raise FormError(f"{path}: cannot be read as a form: {error}") from None


def string_property(path, element, name):
    found = element.find(f"./property[@name='{name}']/string")
    if found is None or not found.text:
        raise FormError(f"{path}: {element.tag} {element.get('name')} has no {name}")
    return found.text


def top_widget(path, root):
    widget = root.find("widget")
    if widget is None:
        raise FormError(f"{path}: no top-level widget")
    return widget


def connections(path, root, top):
    """Each connection as the classes and signatures it names; a sender is an
    action, a widget of the form, or the form itself, whose class is the one
    the form makes (its <class>)."""
    classes = {w.get("name"): w.get("class") for w in top.iter("widget")}
    classes.update((a.get("name"), "QAction") for a in top.iter("action"))
    classes[top.get("name")] = root.findtext("class") or top.get("class")
    out = []
    for connection in root.iterfind("./connections/connection"):
        fields = {}
        for field in ("sender", "signal", "receiver", "slot"):
            text = connection.findtext(field)
            if not text:
                raise FormError(f"{path}: a connection has no {field}")
            fields[field] = text
        for end in ("sender", "receiver"):
            if fields[end] not in classes:
                raise FormError(f"{path}: a connection's {end} {fields[end]} is not in the form")
            fields[end + "Class"] = classes[fields[end]]
        out.append({"form": Path(path).name, **fields})
    return out


def menus(path, top):
    bar = top.find("./widget[@class='QMenuBar']")
    if bar is None:
        raise FormError(f"{path}: no menu bar (a QMenuBar widget)")
    actions = {a.get("name"): a for a in top.iter("action")}
    popups = {m.get("name"): m for m in bar.iterfind("./widget[@class='QMenu']")}
    out = []
    for entry in bar.iterfind("./addaction"):
        name = entry.get("name")
        menu = popups.get(name)
        if menu is None:
            raise FormError(f"{path}: the menu bar adds {name}, which is no menu of it")
        items = []
        for item in menu.iterfind("./addaction"):
            action = actions.get(item.get("name"))
            if action is None:
                raise FormError(f"{path}: menu {name} adds {item.get('name')}, which is no action")
            items.append({"name": action.get("name"), "text": string_property(path, action, "text")})
        if not items:
            raise FormError(f"{path}: menu {name} has no entries")
        out.append({"name": name, "title": string_property(path, menu, "title"), "entries": items})
    if not out:
        raise FormError(f"{path}: the menu bar has no menus")
    return out


def garden_size(path):
    try:
        text = Path(path).read_text(encoding="utf-8")
    except OSError as error:
        raise FormError(f"{path}: {error}") from None
    found = re.findall(r"^constexpr int GardenSize = ([0-9]+);", text, re.MULTILINE)
    if len(found) != 1:
        raise FormError(f"{path}: declares no single GardenSize")
    return int(found[0])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--main-window", required=True)
    parser.add_argument("--about", required=True)
    parser.add_argument("--model", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    try:
        window = parse(args.main_window)
        window_top = top_widget(args.main_window, window)
        about = parse(args.about)
        about_top = top_widget(args.about, about)
        memo = about_top.find(".//widget[@name='Memo1']")
        if memo is None:
            raise FormError(f"{args.about}: no widget Memo1")
        facts = {
            "menus": menus(args.main_window, window_top),
            "aboutTitle": string_property(args.about, about_top, "windowTitle"),
            "aboutText": string_property(args.about, memo, "plainText"),
            "connections": connections(args.main_window, window, window_top)
                           + connections(args.about, about, about_top),
            "gardenSize": garden_size(args.model),
        }
    except FormError as error:
        sys.exit(str(error))
    Path(args.output).write_text(json.dumps(facts, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()

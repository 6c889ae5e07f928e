#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the garden says, from its one table (src/accessibility/phrases.toml):
written as C++ for the desktop (GardenPhrases.h: the top level and
[desktop]) and as JavaScript for the page (phrases.js: the top level and
[page]), and said here for the tests, which import this file. An entry it
cannot read stops the build with the entry's name and what is wrong.

  phrases.py --table T --cxx H --js J          writes both
  phrases.py --table T [--facts F | --flower NAME...] --say SECTION ENTRY [ARGS]
                                               prints what SECTION (desktop or
                                               page) says for ENTRY, its ARGS
                                               in the order of ARGUMENTS below;
                                               --say - reads a SECTION ENTRY
                                               ARGS a line and prints each
"""
import argparse
import json
import re
import sys
import tomllib
from pathlib import Path

# What an entry may take, in the order the functions take it.
ARGUMENTS = ("column", "row", "kind", "count", "playing")
# A table of words is chosen among by one of them: (its keys, the argument,
# and which key the condition picks).
CHOOSERS = (({"one", "other"}, "count", "one"), ({"empty", "flower"}, "kind", "empty"),
            ({"playing", "stopped"}, "playing", "playing"))
SECTIONS = ("desktop", "page")


class PhraseError(Exception):
    pass


def load(path):
    try:
        with open(path, "rb") as table:
            return tomllib.load(table)
    except (OSError, tomllib.TOMLDecodeError) as error:
        raise PhraseError(f"{path}: {error}") from None


def find(table, section, name):
    """The entry and where it is written."""
    if section and name in table.get(section, {}):
        return table[section][name], f"[{section}] {name}"
    if name in table and name not in SECTIONS:
        return table[name], name
    raise PhraseError(f"no entry {name}" + (f" in [{section}] or the top level" if section else ""))


def parse(table, section, name, seen=()):
    """An entry as a tree: ("text", s), ("arg", name), ("flower",),
    ("join", parts), ("choose", argument, picked, other)."""
    entry, where = find(table, section, name)
    if name in seen:
        raise PhraseError(f"{where} names itself through {' > '.join(seen)}")
    seen = (*seen, name)
    if isinstance(entry, dict):
        for keys, argument, picked in CHOOSERS:
            if set(entry) == keys:
                other = (keys - {picked}).pop()
                return ("choose", argument, *(template(table, section, where, entry[key], seen)
                                              for key in (picked, other)))
        raise PhraseError(f"{where}: a table of {sorted(entry)}, not one of "
                          + ", ".join(str(sorted(keys)) for keys, _, _ in CHOOSERS))
    return template(table, section, where, entry, seen)


def template(table, section, where, text, seen):
    if not isinstance(text, str):
        raise PhraseError(f"{where}: {text!r} is not words")
    parts = []
    for at, piece in enumerate(re.split(r"\{([^{}]*)\}", text)):
        if at % 2 == 0:
            if "{" in piece or "}" in piece:
                raise PhraseError(f"{where}: an unmatched brace in {text!r}")
            if piece:
                parts.append(("text", piece))
        elif piece in ("column", "row", "count"):
            parts.append(("arg", piece))
        elif piece == "flower":
            parts.append(("flower",))
        else:
            try:
                parts.append(parse(table, section, piece, seen))
            except PhraseError as error:
                raise PhraseError(f"{where}: {{{piece}}}: {error}") from None
    return ("join", parts)


def arguments(tree):
    found = set()

    def visit(node):
        if node[0] == "arg":
            found.add(node[1])
        elif node[0] == "flower":
            found.add("kind")
        elif node[0] == "join":
            for part in node[1]:
                visit(part)
        elif node[0] == "choose":
            found.add(node[1])
            visit(node[2])
            visit(node[3])

    visit(tree)
    return [name for name in ARGUMENTS if name in found]


def entries(table, section):
    """Each entry a front end says, by name: the top level's and its section's."""
    names = [name for name in table if name not in SECTIONS]
    names += [name for name in table.get(section, {}) if name not in names]
    return {name: parse(table, section, name) for name in names}


def say(tree, flowers, **values):
    """The words of an entry, for the tests."""
    kind = tree[0]
    if kind == "text":
        return tree[1]
    if kind == "arg":
        return str(values[tree[1]])
    if kind == "flower":
        return flowers[values["kind"] - 1]
    if kind == "join":
        return "".join(say(part, flowers, **values) for part in tree[1])
    return say(tree[2] if condition(tree[1], values[tree[1]]) else tree[3], flowers, **values)


def condition(argument, value):
    return {"count": value == 1, "kind": value == 0, "playing": bool(value)}[argument]


def said(table_path, section, name, flowers, **values):
    return say(parse(load(table_path), section, name), flowers, **values)


def cxx_expression(tree):
    kind = tree[0]
    if kind == "text":
        return "std::string(" + json.dumps(tree[1], ensure_ascii=False) + ")"
    if kind == "arg":
        return f"std::to_string({tree[1]})"
    if kind == "flower":
        return "std::string(FlowerName(kind))"
    if kind == "join":
        return " + ".join(cxx_expression(part) for part in tree[1]) or "std::string()"
    test = {"count": "count == 1", "kind": "kind == 0", "playing": "playing"}[tree[1]]
    return f"({test} ? {cxx_expression(tree[2])} : {cxx_expression(tree[3])})"


def js_expression(tree):
    kind = tree[0]
    if kind == "text":
        return json.dumps(tree[1], ensure_ascii=False)
    if kind == "arg":
        return f"String({tree[1]})"
    if kind == "flower":
        return "flowerNames[kind - 1]"
    if kind == "join":
        return " + ".join(js_expression(part) for part in tree[1]) or '""'
    test = {"count": "count === 1", "kind": "kind === 0", "playing": "playing"}[tree[1]]
    return f"({test} ? {js_expression(tree[2])} : {js_expression(tree[3])})"


CXX_TYPES = {"column": "int", "row": "int", "kind": "int", "count": "int", "playing": "bool"}


def cxx(table, source):
    lines = [f"// Made by cmake/phrases.py from {source}: change the words there.",
             "// What the desktop says of the garden; kind 0 is an empty cell.",
             "#pragma once", "", '#include "AppFacts.h"', "", "#include <string>", "",
             "namespace GardenPhrases {", ""]
    for name, tree in entries(table, "desktop").items():
        parameters = ", ".join(f"{CXX_TYPES[a]} {a}" for a in arguments(tree))
        lines += [f"inline std::string {name}({parameters})", "{",
                  f"    return {cxx_expression(tree)};", "}", ""]
    return "\n".join(lines + ["} // namespace GardenPhrases", ""])


def js(table, source):
    lines = [f"// Made by cmake/phrases.py from {source}: change the words there.",
             "// What the page says of the garden, given the kinds' names; kind 0 is",
             "// an empty cell. Words that take nothing are strings, the rest functions.",
             "function createPhrases(flowerNames) {", "  return {"]
    for name, tree in entries(table, "page").items():
        taken = arguments(tree)
        value = js_expression(tree)
        lines.append(f"    {name}: ({', '.join(taken)}) => {value}," if taken else f"    {name}: {value},")
    return "\n".join(lines + ["  };", "}", ""])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", required=True)
    parser.add_argument("--cxx")
    parser.add_argument("--js")
    parser.add_argument("--facts", help="facts.json, for the kinds' names")
    parser.add_argument("--flower", action="append", default=[], help="the kinds' names, in order")
    parser.add_argument("--say", nargs="+", metavar="SECTION ENTRY ARGS")
    args = parser.parse_args()
    source = "src/accessibility/" + Path(args.table).name
    try:
        table = load(args.table)
        if args.say:
            flowers = json.loads(Path(args.facts).read_text(encoding="utf-8"))["flowers"] if args.facts else args.flower
            for section, name, *values in ([line.split() for line in sys.stdin if line.strip()]
                                           if args.say == ["-"] else [args.say]):
                tree = parse(table, section, name)
                print(say(tree, flowers, **dict(zip(arguments(tree), map(int, values)))))
            return
        if not (args.cxx and args.js):
            parser.error("--cxx and --js, or --say")
        header, module = cxx(table, source), js(table, source)
    except PhraseError as error:
        sys.exit(f"{args.table}: {error}")
    for path, text in ((args.cxx, header), (args.js, module)):
        Path(path).parent.mkdir(parents=True, exist_ok=True)
        Path(path).write_text(text, encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main()

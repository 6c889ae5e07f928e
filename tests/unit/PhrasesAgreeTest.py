#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The desktop and the page say the same words for the same garden: every
entry of the phrases table, for cells, kinds, counts and both play states,
said by the desktop's GardenPhrases.h (through PhrasesProbe), by the page's
phrases.js (under node) and by the table's own reader (cmake/phrases.py);
the top level's entries by all three, the desktop's and the page's by their
own front end and the reader."""
import importlib.util
import itertools
import json
import subprocess
import sys
from pathlib import Path

table_path, reader, probe, node, module, facts_path = sys.argv[1:]
found = importlib.util.spec_from_file_location("phrases", reader)
phrases = importlib.util.module_from_spec(found)
found.loader.exec_module(phrases)
table = phrases.load(table_path)
facts = json.loads(Path(facts_path).read_text(encoding="utf-8"))
flowers, side = facts["flowers"], facts["gardenSize"]
# The values each argument is said for: the garden's edges and inside, every
# kind and none, no flower, one, two and a full garden.
SAMPLES = {"column": (1, 2, side), "row": (1, 3, side), "kind": range(len(flowers) + 1),
           "count": (0, 1, 2, side * side), "playing": (False, True)}


def cases(section):
    for name, tree in phrases.entries(table, section).items():
        taken = phrases.arguments(tree)
        for values in itertools.product(*(SAMPLES[a] for a in taken)):
            yield name, dict(zip(taken, values)), phrases.say(tree, flowers, **dict(zip(taken, values)))


def desktop(lines):
    said = subprocess.run([probe], input="".join(f"{line}\n" for line in lines), capture_output=True,
                          text=True, encoding="utf-8", check=False)
    if said.returncode != 0:
        sys.exit(f"FAIL: PhrasesProbe: {said.stderr.strip()}")
    return said.stdout.splitlines()


def page(calls):
    script = """
const fs = require("fs");
const [module, flowers, calls] = process.argv.slice(1);
const phrases = new Function(`${fs.readFileSync(module, "utf8")}\\nreturn createPhrases;`)()(JSON.parse(flowers));
for (const [name, args] of JSON.parse(calls)) {
  const entry = phrases[name];
  if (entry === undefined)
    throw new Error(`phrases.js has no entry ${name}`);
  console.log(typeof entry === "function" ? entry(...args) : entry);
}
"""
    said = subprocess.run([node, "-e", script, module, json.dumps(flowers), json.dumps(calls)],
                          capture_output=True, text=True, encoding="utf-8", check=False)
    if said.returncode != 0:
        sys.exit(f"FAIL: phrases.js: {said.stderr.strip()}")
    return said.stdout.splitlines()


def number(value):
    return str(int(value))


failures = []
shared = {name for name in table if name not in phrases.SECTIONS}
desktop_cases = list(cases("desktop"))
heard = desktop([" ".join([name, *map(number, values.values())]) for name, values, _ in desktop_cases])
for (name, values, wanted), said in itertools.zip_longest(desktop_cases, heard, fillvalue=(None, None, None)):
    if said != wanted:
        failures.append(f"the desktop says {said!r} for {name} {values}, the table {wanted!r}")
page_cases = list(cases("page"))
heard = page([[name, list(values.values())] for name, values, _ in page_cases])
for (name, values, wanted), said in itertools.zip_longest(page_cases, heard, fillvalue=(None, None, None)):
    if said != wanted:
        failures.append(f"the page says {said!r} for {name} {values}, the table {wanted!r}")
compared = [case for case in desktop_cases if case[0] in shared]
if not compared or {case[0] for case in compared} != shared:
    failures.append(f"the front ends share {sorted(shared)}, compared only {sorted({c[0] for c in compared})}")
for failure in failures:
    print(f"FAIL: {failure}")
print(f"{len(desktop_cases)} desktop and {len(page_cases)} page phrases said as the table has them")
sys.exit(1 if failures else 0)

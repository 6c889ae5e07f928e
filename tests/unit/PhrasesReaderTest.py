#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The phrases' reader (cmake/phrases.py) writes both front ends' files from
the table as it is, and stops, naming the entry and what is wrong, at a table
it cannot read: a part filled in from nowhere, a table of words it cannot
choose among, an entry that names itself, an unmatched brace."""
import subprocess
import sys
import tempfile
from pathlib import Path

sources = Path(sys.argv[1])
reader = sources / "cmake" / "phrases.py"
table = (sources / "src" / "accessibility" / "phrases.toml").read_text(encoding="utf-8")
work = Path(tempfile.mkdtemp())


def run(text):
    path = work / "phrases.toml"
    path.write_text(text, encoding="utf-8")
    return subprocess.run([sys.executable, reader, "--table", path, "--cxx", work / "GardenPhrases.h",
                           "--js", work / "phrases.js"], capture_output=True, text=True, check=False)


failures = []
made = run(table)
if made.returncode != 0 or "namespace GardenPhrases" not in (work / "GardenPhrases.h").read_text(encoding="utf-8") \
        or "function createPhrases(" not in (work / "phrases.js").read_text(encoding="utf-8"):
    failures.append(f"the table as it is: {made.stderr.strip()}")
cases = [
    ("a part from nowhere", table.replace('cell = "Row {row}', 'cell = "Row {line}'), ("cell", "{line}")),
    ("a table of other keys", table.replace('one = "1 flower"', 'single = "1 flower"'), ("flowers", "single")),
    ("an entry naming itself", table.replace('garden = "Garden"', 'garden = "{garden}s"'), ("garden", "itself")),
    ("an unmatched brace", table.replace('still = "The garden is still: {flowers}"',
                                         'still = "The garden is still: {flowers"'), ("still", "brace")),
    ("not TOML", table + "\n[page\n", ("phrases.toml",)),
]
for name, text, named in cases:
    if text == table:
        failures.append(f"{name}: the case changes nothing in the table")
        continue
    said = run(text)
    if said.returncode == 0 or not all(word in said.stderr for word in named):
        failures.append(f"{name}: exit {said.returncode}, said {said.stderr.strip()!r}, not naming {named}")
for failure in failures:
    print(f"FAIL: {failure}")
sys.exit(1 if failures else 0)

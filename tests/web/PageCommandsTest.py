#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The page's build stops where its commands and the form's actions differ,
either way, and passes where they agree."""
import copy
import importlib.util
import json
import sys
from pathlib import Path

sources, facts_file, *scripts = sys.argv[1:]
found = importlib.util.spec_from_file_location("make_page", Path(sources) / "make-page.py")
make_page = importlib.util.module_from_spec(found)
found.loader.exec_module(make_page)
facts = json.loads(Path(facts_file).read_text(encoding="utf-8"))
script = make_page.script(Path(sources), scripts)


def refusal(form):
    try:
        make_page.check_commands(script, form)
    except SystemExit as stop:
        return str(stop)
    return None


failures = []
if refusal(facts) is not None:
    failures.append(f"the form as it is: {refusal(facts)}")
more = copy.deepcopy(facts)
more["menus"][-1]["entries"].append({"name": "ActionUndo", "text": "&Undo"})
fewer = copy.deepcopy(facts)
dropped = fewer["menus"][-1]["entries"].pop()["name"]
for name, form, missing in (("one action more", more, "ActionUndo"), ("one action fewer", fewer, dropped)):
    said = refusal(form)
    if said is None or missing not in said:
        failures.append(f"{name}: {said}")
for failure in failures:
    print(f"FAIL: {failure}")
sys.exit(1 if failures else 0)


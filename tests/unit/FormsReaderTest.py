#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The forms' reader (cmake/read-forms.py) reads the same facts from a form
however its XML is laid out, and stops, naming the form and what it lacks,
where a form cannot be read or lacks what the facts need.
Usage: FormsReaderTest.py SOURCE_DIR"""
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

root = Path(sys.argv.pop(1))
forms = root / "src" / "desktop"
reader = root / "cmake" / "read-forms.py"


def read(folder, main_window=None, about=None):
    """The reader's exit code, its message and its facts for the forms in FOLDER."""
    output = Path(folder) / "forms.json"
    output.unlink(missing_ok=True)
    done = subprocess.run([sys.executable, reader,
                           "--main-window", main_window or Path(folder) / "MainWindow.ui",
                           "--about", about or Path(folder) / "dlgAbout.ui",
                           "--model", root / "src" / "model" / "Game.h", "--output", output],
                          capture_output=True, text=True, check=False)
    facts = json.loads(output.read_text(encoding="utf-8")) if done.returncode == 0 else None
    return done.returncode, done.stderr, facts


class FormsReaderTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = Path(self.folder.name)
        for name in ("MainWindow.ui", "dlgAbout.ui"):
            (self.dir / name).write_text((forms / name).read_text(encoding="utf-8"), encoding="utf-8")

    def tearDown(self):
        self.folder.cleanup()

    def edit(self, name, old, new):
        path = self.dir / name
        text = path.read_text(encoding="utf-8")
        self.assertIn(old, text, f"{name} no longer holds what the case edits")
        path.write_text(text.replace(old, new, 1), encoding="utf-8")

    def test_the_forms_give_their_menus_about_and_connections(self):
        status, message, facts = read(self.dir)
        self.assertEqual(status, 0, message)
        self.assertEqual([m["name"] for m in facts["menus"]], ["MenuItemProgram", "MenuItemGame"])
        self.assertIn({"name": "ActionRandomize", "text": "Randomize"}, facts["menus"][1]["entries"])
        # The text as the form holds it, its blank lines kept.
        self.assertIn("\n\n", facts["aboutText"])
        self.assertIn({"form": "MainWindow.ui", "sender": "ActionRandomize", "signal": "triggered()",
                       "receiver": "TGameWindow", "slot": "ActionRandomizeExecute()",
                       "senderClass": "QAction", "receiverClass": "TGameWindow"}, facts["connections"])
        self.assertEqual(facts["gardenSize"], 10)

    def test_xmllint_format_leaves_the_facts_as_they_were(self):
        _, _, before = read(self.dir)
        for name in ("MainWindow.ui", "dlgAbout.ui"):
            formatted = subprocess.run(["xmllint", "--format", forms / name], capture_output=True,
                                       text=True, check=True).stdout
            self.assertNotEqual(formatted, (forms / name).read_text(encoding="utf-8"))
            (self.dir / name).write_text(formatted, encoding="utf-8")
        status, message, after = read(self.dir)
        self.assertEqual(status, 0, message)
        self.assertEqual(after, before)

    def test_a_form_that_lacks_a_fact_stops_the_reader_naming_it(self):
        cases = [
            # (form, what is taken out, what takes its place, words the message must hold)
            ("MainWindow.ui", '<widget class="QMenu" name="MenuItemGame">', '<widget class="QWidget" name="MenuItemGame">',
             ["MainWindow.ui", "MenuItemGame"]),
            ("MainWindow.ui", '<widget class="QMenuBar" name="MainMenu">', '<widget class="QWidget" name="MainMenu">',
             ["MainWindow.ui", "menu bar"]),
            ("MainWindow.ui", '<action name="ActionDoStep">', '<action name="ActionStep">',
             ["MainWindow.ui", "ActionDoStep"]),
            ("MainWindow.ui", "<string>Randomize</string>", "<string></string>",
             ["MainWindow.ui", "ActionRandomize", "text"]),
            ("MainWindow.ui", "</connections>", "<connection><sender>Nobody</sender><signal>x()</signal>"
             "<receiver>TGameWindow</receiver><slot>y()</slot></connection></connections>",
             ["MainWindow.ui", "Nobody"]),
            ("MainWindow.ui", "</ui>", "", ["MainWindow.ui", "cannot be read"]),
            ("dlgAbout.ui", '<property name="plainText">', '<property name="placeholderText">',
             ["dlgAbout.ui", "Memo1", "plainText"]),
            ("dlgAbout.ui", 'name="Memo1"', 'name="Text"', ["dlgAbout.ui", "Memo1"]),
        ]
        for form, old, new, words in cases:
            with self.subTest(form=form, old=old):
                self.setUp()
                self.edit(form, old, new)
                status, message, _ = read(self.dir)
                self.assertNotEqual(status, 0)
                for word in words:
                    self.assertIn(word, message)
                self.tearDown()


if __name__ == "__main__":
    unittest.main()

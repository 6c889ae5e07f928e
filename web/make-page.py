#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fills the page's templates into the site folder: the menus, the About
box's title and text and the other facts from the facts.json that configure
wrote from the top-level CMakeLists.txt and the forms (cmake/read-forms.py), the
styles, the model and the script's modules inside the page (guard.js on its
own at the top, so a page cut short still says it could not start), each
full picture's digest, and the service worker's list of files with each
file's digest. A release named after every file's bytes names the version
in the page and in the worker's cache, so any change to any file makes a
new version. It fails where the page's commands and the form's actions
differ."""
import argparse
import base64
import hashlib
import html
import json
import re
import string
from pathlib import Path


def unspoken_ellipsis(markup):
    """The "..." that marks a caption opening a window stays on screen, but
    out of its accessible name: a screen reader would say "dot dot dot"."""
    if markup.endswith("..."):
        return markup[:-3] + '<span aria-hidden="true">...</span>'
    return markup


def caption(text):
    """A Qt caption as HTML, its & access key underlined as the desktop marks it."""
    at = text.find("&")
    if at < 0 or at + 1 >= len(text):
        return unspoken_ellipsis(html.escape(text)), ""
    key = text[at + 1]
    return (unspoken_ellipsis(html.escape(text[:at]) + "<u>" + html.escape(key) + "</u>" + html.escape(text[at + 2:])),
            key.lower())


def menus(facts):
    """The menu bar's titles and their popups, in the form's order."""
    out = []
    for order, menu in enumerate(facts["menus"]):
        title, title_key = caption(menu["title"])
        items = []
        for entry in menu["entries"]:
            name = entry["name"]
            label, key = caption(entry["text"])
            mnemonic = f' data-mnemonic="{key}"' if key else ""
            items.append(f'      <li role="menuitem" tabindex="-1" data-command="{name}"{mnemonic}>{label}</li>')
        menu_id = menu["name"]
        out.append((
            f'    <div role="menuitem" id="{menu_id}" aria-haspopup="menu"'
            f' aria-expanded="false" aria-controls="{menu_id}-items"'
            f' tabindex="{0 if order == 0 else -1}">{title}</div>',
            f'    <ul role="menu" id="{menu_id}-items" aria-labelledby="{menu_id}" hidden>\n'
            + "\n".join(items) + "\n    </ul>"))
    return "\n".join(title for title, _ in out), "\n".join(popup for _, popup in out)


def script(sources, names):
    """The page's modules in their order as one script, in a scope of its own;
    their licence lines stay in the files, as the page carries its own."""
    parts = [script_text(sources, name) for name in names]
    return '"use strict";\n(() => {\n' + "\n".join(parts) + "})();\n"


def check_commands(script_text, facts):
    """The page's commands are the form's actions, no more and no fewer."""
    found = re.search(r"^( *)const commands = \{\n(.*?)^\1\};", script_text, re.MULTILINE | re.DOTALL)
    if not found:
        raise SystemExit("make-page: the script has no list of commands")
    page = set(re.findall(rf"^{found.group(1)}  (\w+):", found.group(2), re.MULTILINE))
    form = {entry["name"] for menu in facts["menus"] for entry in menu["entries"]}
    if page != form:
        raise SystemExit("make-page: the page's commands differ from the form's actions:"
                         f" the page lacks {sorted(form - page)}, the form lacks {sorted(page - form)}")


def script_text(sources, name):
    text = (sources / name).read_text(encoding="utf-8")
    if "</script" in text.lower():
        raise SystemExit(f"make-page: {name} holds </script, which would end it inside the page")
    return "".join(line for line in text.splitlines(keepends=True)
                   if not line.startswith("// SPDX-License-Identifier"))


def integrity(path):
    return "sha256-" + base64.b64encode(hashlib.sha256(path.read_bytes()).digest()).decode("ascii")


def page(sources, values, page_facts):
    """index.html with the facts its script reads."""
    facts = json.dumps(page_facts, ensure_ascii=False).replace("</", "<\\/")
    return string.Template((sources / "index.html.in").read_text(encoding="utf-8")).substitute(values, facts=facts)


def fill(template, target, values):
    target.write_text(string.Template(template.read_text(encoding="utf-8")).substitute(values),
                      encoding="utf-8", newline="\n")


def main():
    parser = argparse.ArgumentParser()
    for option in ("sources", "site", "facts", "model", "small-pictures"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--scripts", nargs="+", required=True)
    args = parser.parse_args()
    sources, site = Path(args.sources), Path(args.site)
    facts = json.loads(Path(args.facts).read_text(encoding="utf-8"))

    menubar, popups = menus(facts)
    # What the page's script reads, in the page itself.
    page_facts = {
        "designWidth": facts["designWidth"],
        "designHeight": facts["designHeight"],
        "gardenSize": facts["gardenSize"],
        "flowers": facts["flowers"],
        "pictures": [f"flower{kind}.webp" for kind in range(1, len(facts["flowers"]) + 1)],
        "playIntervalMs": facts["playIntervalMs"],
        "renameSliceMs": facts["renameSliceMs"],
        "renameSliceMost": facts["renameSliceMost"],
    }
    background = "#" + "".join(f"{channel:02x}" for channel in facts["background"])
    values = {
        "version": facts["version"],
        "background": background,
        "menubar": menubar,
        "menus": popups,
        "about_title": unspoken_ellipsis(html.escape(facts["aboutTitle"])),
        "about_text": html.escape(facts["aboutText"]),
        "about_max_length": facts["aboutMaxLength"],
    }
    values["style"] = string.Template((sources / "verdania.css.in").read_text(encoding="utf-8")).substitute(values)
    values["model"] = base64.b64encode(Path(args.model).read_bytes()).decode("ascii")
    small = Path(args.small_pictures)
    # Each full picture with its digest, which the page checks on loading it.
    values["pictures"] = "\n".join(
        f'  <img src="data:image/webp;base64,{base64.b64encode((small / name).read_bytes()).decode("ascii")}"'
        f' data-full="{name}" data-integrity="{integrity(site / name)}" alt="">' for name in page_facts["pictures"])
    values["guard"] = script_text(sources, "script/guard.js")
    values["script"] = script(sources, args.scripts)
    check_commands(values["script"], facts)
    fill(sources / "verdania.webmanifest.in", site / "verdania.webmanifest", values)
    # The release names this version of every file: the page and its worker
    # carry it, so a page knows when the worker is another version's.
    release = hashlib.sha256()
    for name in sorted(path.name for path in site.iterdir()
                       if path.is_file() and path.name not in ("sw.js", "index.html")):
        release.update(name.encode() + b"\0" + (site / name).read_bytes())
    page_facts["release"] = ""
    release.update(page(sources, values, page_facts).encode())
    page_facts["release"] = release.hexdigest()[:16]
    (site / "index.html").write_text(page(sources, values, page_facts), encoding="utf-8", newline="\n")

    # What the game needs to start offline, and the icons a browser asks for
    # when it offers to install the page.
    files = sorted(["index.html", "verdania.webmanifest", "verdania-32.png", "verdania-192.webp",
                    *page_facts["pictures"]])
    values["release"] = json.dumps(page_facts["release"])
    values["cache"] = json.dumps(f"verdania-{facts['version']}-{page_facts['release']}")
    # Each file's digest, so the worker keeps only this version's bytes. The
    # page's own address stands for index.html, as a player opens it.
    values["files"] = json.dumps({("./" if name == "index.html" else name):
                                  hashlib.sha256((site / name).read_bytes()).hexdigest() for name in files}, indent=2)
    fill(sources / "sw.js.in", site / "sw.js", values)


if __name__ == "__main__":
    main()

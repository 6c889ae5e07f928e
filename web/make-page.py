#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fills the page's templates into the site folder: the menus and the facts
from the facts.json that configure wrote from the top-level CMakeLists.txt
and the game window's form, the About text from the About dialog's form, the
styles, the model and the script's modules inside the page, and the service
worker's list of files with each file's digest and a cache name made from
their bytes, so any change to any file makes a new version. It fails where
the page's commands and the form's actions differ."""
import argparse
import base64
import hashlib
import html
import json
import re
import string
import xml.etree.ElementTree as ET
from pathlib import Path


def text_of(element, name):
    found = element.find(f"./property[@name='{name}']/string")
    if found is None or found.text is None:
        raise SystemExit(f"make-page: no {name} on {element.get('name')}")
    return found.text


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
    parts = []
    for name in names:
        text = (sources / name).read_text(encoding="utf-8")
        if "</script" in text.lower():
            raise SystemExit(f"make-page: {name} holds </script, which would end it inside the page")
        parts.append("".join(line for line in text.splitlines(keepends=True)
                             if not line.startswith("// SPDX-License-Identifier")))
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


def about(ui_file):
    form = ET.parse(ui_file).getroot().find("widget")
    memo = form.find(".//widget[@name='Memo1']")
    return text_of(form, "windowTitle"), text_of(memo, "plainText")


def fill(template, target, values):
    target.write_text(string.Template(template.read_text(encoding="utf-8")).substitute(values),
                      encoding="utf-8", newline="\n")


def main():
    parser = argparse.ArgumentParser()
    for option in ("sources", "site", "facts", "about-ui", "model", "small-pictures"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--scripts", nargs="+", required=True)
    args = parser.parse_args()
    sources, site = Path(args.sources), Path(args.site)
    facts = json.loads(Path(args.facts).read_text(encoding="utf-8"))

    menubar, popups = menus(facts)
    about_title, about_text = about(args.about_ui)
    # What the page's script reads, in the page itself.
    page_facts = {
        "designWidth": facts["designWidth"],
        "designHeight": facts["designHeight"],
        "gardenSize": facts["gardenSize"],
        "flowers": facts["flowers"],
        "pictures": [f"flower{kind}.webp" for kind in range(1, len(facts["flowers"]) + 1)],
        "playIntervalMs": facts["playIntervalMs"],
    }
    background = "#" + "".join(f"{channel:02x}" for channel in facts["background"])
    values = {
        "version": facts["version"],
        "background": background,
        "menubar": menubar,
        "menus": popups,
        "about_title": unspoken_ellipsis(html.escape(about_title)),
        "about_text": html.escape(about_text),
        "about_max_length": facts["aboutMaxLength"],
        "facts": json.dumps(page_facts, ensure_ascii=False).replace("</", "<\\/"),
    }
    values["style"] = string.Template((sources / "verdania.css.in").read_text(encoding="utf-8")).substitute(values)
    values["model"] = base64.b64encode(Path(args.model).read_bytes()).decode("ascii")
    small = Path(args.small_pictures)
    values["pictures"] = "\n".join(
        f'  <img src="data:image/webp;base64,{base64.b64encode((small / name).read_bytes()).decode("ascii")}"'
        f' data-full="{name}" alt="">' for name in page_facts["pictures"])
    values["script"] = script(sources, args.scripts)
    check_commands(values["script"], facts)
    fill(sources / "index.html.in", site / "index.html", values)
    fill(sources / "verdania.webmanifest.in", site / "verdania.webmanifest", values)

    # What the game needs to start offline, and the icons a browser asks for
    # when it offers to install the page.
    files = sorted(["index.html", "verdania.webmanifest", "verdania-32.png", "verdania-192.webp",
                    *page_facts["pictures"]])
    digest = hashlib.sha256()
    for name in sorted(path.name for path in site.iterdir() if path.is_file() and path.name != "sw.js"):
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    values["cache"] = json.dumps(f"verdania-{facts['version']}-{digest.hexdigest()[:16]}")
    # Each file's digest, so the worker keeps only this version's bytes. The
    # page's own address stands for index.html, as a player opens it.
    values["files"] = json.dumps({("./" if name == "index.html" else name):
                                  hashlib.sha256((site / name).read_bytes()).hexdigest() for name in files}, indent=2)
    fill(sources / "sw.js.in", site / "sw.js", values)


if __name__ == "__main__":
    main()

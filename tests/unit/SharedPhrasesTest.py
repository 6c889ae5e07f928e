#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""No phrase of two or more words is written both in src/ and in web/: what
both front ends say comes from the phrases table (src/accessibility/
phrases.toml). Reads the string literals of the C++ in src/, of the script
and the Python in web/ and the text and attributes of its page, with a
filled-in part (%1, ${...}, {...}) standing for any word, and fails naming
every phrase found on both sides. A phrase stays within a sentence or a
clause (up to . ! ? : or ;) and holds two or more words besides the little
ones (the, and, not, ...), which alone make none; the Python's docstrings are
its comments. It first checks that it finds one in a
small pair of files that share one, and none in a pair that does not."""
import html.parser
import io
import re
import sys
import tempfile
import tokenize
from pathlib import Path

# A comment or a string literal, for C++ and JavaScript alike; a template
# literal's ${...} may hold no backtick.
LITERALS = re.compile(r"""//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|`(?:\\.|[^`\\])*`""",
                      re.DOTALL)
FILLED = re.compile(r"%\d+|\$\{[^}]*\}|\{[^}]*\}")
WORD = re.compile(r"[A-Za-z][A-Za-z'-]*|#")
CLAUSE = re.compile(r"[.!?:;]")
LITTLE = set("a an the and or but of to in on at by for with from as is are be it its this that not no "
             "could would can will".split())


def code_literals(text):
    for found in LITERALS.finditer(text):
        literal = found.group(0)
        if not literal.startswith("/"):
            yield literal[1:-1]


def python_literals(text):
    before = tokenize.NEWLINE
    for token in tokenize.generate_tokens(io.StringIO(text).readline):
        if token.type == tokenize.STRING and before not in (tokenize.NEWLINE, tokenize.INDENT, tokenize.DEDENT):
            yield token.string
        if token.type not in (tokenize.COMMENT, tokenize.NL):
            before = token.type


class PageText(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.found = []

    def handle_starttag(self, tag, attrs):
        self.found += [value for _, value in attrs if value]

    def handle_data(self, data):
        self.found.append(data)


def page_literals(text):
    page = PageText()
    page.feed(text)
    return page.found


def literals(path):
    text = path.read_text(encoding="utf-8")
    if path.suffix == ".py":
        return python_literals(text)
    if path.name.endswith(".html.in"):
        return page_literals(text)
    return code_literals(text)


def phrases(literal):
    """Every run of two or more words in a literal's clauses, a filled-in part as #."""
    for clause in CLAUSE.split(FILLED.sub(" # ", literal).lower()):
        words = WORD.findall(clause)
        for start in range(len(words)):
            for end in range(start + 2, len(words) + 1):
                run = words[start:end]
                if sum(word != "#" and word not in LITTLE for word in run) >= 2:
                    yield " ".join(run)


def written(root, patterns):
    found = {}
    for pattern in patterns:
        for path in sorted(root.glob(pattern)):
            for literal in literals(path):
                for phrase in phrases(literal):
                    found.setdefault(phrase, str(path.relative_to(root.parent)))
    return found


def shared(sources):
    desktop = written(sources / "src", ("**/*.cpp", "**/*.h", "**/*.h.in"))
    page = written(sources / "web", ("**/*.js", "**/*.js.in", "**/*.html.in", "**/*.py"))
    both = set(desktop) & set(page)
    # The longest phrases only: their parts are shared too.
    longest = [p for p in both if not any(p != q and f" {p} " in f" {q} " for q in both)]
    return sorted(f'"{p}" in {desktop[p]} and {page[p]}' for p in longest)


def fixture(cpp, js):
    folder = Path(tempfile.mkdtemp())
    (folder / "src").mkdir()
    (folder / "web").mkdir()
    (folder / "src" / "Cell.cpp").write_text(cpp, encoding="utf-8")
    (folder / "web" / "cell.js").write_text(js, encoding="utf-8")
    return folder


def main():
    failures = []
    twin = fixture('// Row and column\nQString name() { return QStringLiteral("Row %1, column %2").arg(1); }\n',
                   "// Row and column\nconst name = (x, y) => `Row ${y}, column ${x}`;\n")
    if not any('"row # column #"' in line for line in shared(twin)):
        failures.append(f"the twin fixture's phrase is not found: {shared(twin)}")
    apart = fixture('// Row and column\nQString name() { return QStringLiteral("Row %1"); }\n',
                    "// Row and column\nconst name = (x) => `Column ${x}`;\n")
    if shared(apart):
        failures.append(f"phrases found in the fixture that shares none: {shared(apart)}")
    failures += [f"written on both sides: {line}" for line in shared(Path(sys.argv[1]))]
    for failure in failures:
        print(f"FAIL: {failure}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

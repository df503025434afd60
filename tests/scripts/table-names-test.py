#!/usr/bin/python3
"""Each table's name is written once in src/: by its table constant. Every
list, reference and statement takes it from there, so a second string
literal of a table name is a copy that can drift. Exit status 1 names each
copy."""

import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent.parent / "src"
sources = {path: path.read_text(encoding="utf-8") for path in root.rglob("*") if path.suffix in {".h", ".cpp"}}
definition = re.compile(r'DBTableInfo\s+k\w*\{"(\w+)"')
names = {name for text in sources.values() for name in definition.findall(text)}
if len(names) < 150:
    print(f"only {len(names)} table constants found; has their form changed?")
    sys.exit(1)

problems = []
for name in sorted(names):
    places = [f"{path.relative_to(root)}:{text.count(chr(10), 0, match.start()) + 1}"
              for path, text in sources.items() for match in re.finditer(f'"{name}"', text)]
    if len(places) != 1:
        problems.append(f"{name}: {len(places)} string literals ({', '.join(places)})")
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)

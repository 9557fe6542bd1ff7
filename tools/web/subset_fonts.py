#!/usr/bin/python3
"""Cuts the game's fonts down to the characters its text can hold, for the browser's download.

  subset_fonts.py SOURCE_ROOT OUT_DIR FONT...

Kept: every printable ASCII character (numbers, names and anything formatted at run time) and
every other character in a string of the game's sources (C++ string literals under the game's
folders, every string of resources/data/*.json). Fails, naming the file, when such a character is
not in a font at all, so that a new string never silently draws a missing glyph. Each FONT
(relative to SOURCE_ROOT/resources) is written to OUT_DIR under the same relative path.
"""
import json
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

GAME_FOLDERS = ["app", "engine", "core", "platform", "screens", "level", "content", "gameplay", "ads"]
CPP_STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)")
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r"}


def cpp_literal_text(body):
    """The text of a C++ string literal's body: \\x and octal escapes are UTF-8 bytes."""
    out = bytearray()
    at = 0
    for match in ESCAPE.finditer(body):
        out += body[at:match.start()].encode("utf-8")
        escape = match.group(1)
        if escape[0] == "x":
            out.append(int(escape[1:], 16) & 0xFF)
        elif escape[0] in "uU":
            out += chr(int(escape[1:], 16)).encode("utf-8")
        elif escape[0] in "01234567":
            out.append(int(escape, 8) & 0xFF)
        else:
            out += SIMPLE_ESCAPES.get(escape, escape).encode("utf-8")
        at = match.end()
    out += body[at:].encode("utf-8")
    return out.decode("utf-8", errors="ignore")


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from json_strings(item)


def game_characters(root):
    """Every non-ASCII character of the game's strings, with the first file that holds it."""
    found = {}

    def note(text, where):
        for char in text:
            if ord(char) > 0x7E and char.isprintable():
                found.setdefault(char, where)

    for folder in GAME_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".hpp") and path.is_file():
                for literal in CPP_STRING.findall(path.read_text(encoding="utf-8")):
                    note(cpp_literal_text(literal), path.relative_to(root))
    for path in sorted((root / "resources" / "data").glob("*.json")):
        for text in json_strings(json.loads(path.read_text(encoding="utf-8"))):
            note(text, path.relative_to(root))
    return found


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    root, out = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    extra = game_characters(root)
    wanted = {chr(c) for c in range(0x20, 0x7F)} | set(extra)
    failed = False
    for name in argv[3:]:
        source = root / "resources" / name
        font = TTFont(source)
        cmap = font.getBestCmap()
        for char, where in sorted(extra.items()):
            if ord(char) not in cmap:
                print(f"subset_fonts: {name} has no glyph for {char!r} (U+{ord(char):04X}), used in {where}",
                      file=sys.stderr)
                failed = True
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in wanted if ord(c) in cmap])
        subsetter.subset(font)
        target = out / name
        target.parent.mkdir(parents=True, exist_ok=True)
        font.save(target)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Draws the program's two 32 x 32 icons in the standard 16-colour palette.

    python3 src/qt/icons/make_icons.py

writes form1.png (the main window's caption icon: three small folders
numbered 1, 2, 3 climbing like stairs) and zarkel.png (the application icon:
one big folder with the numbers 1 2 3 across it) beside this script. Each PNG
is indexed: the sixteen standard colours plus one fully transparent entry.
The program itself takes the same pixels from IconPixels.h, written beside
them: an image built from those needs no image reader, so starting the
program loads none of Qt's image format plugins.
It also renders the large application icon, drawn by hand in
data/icons/hicolor/scalable/apps/, at the theme's sizes 48 to 256 beside it
with ImageMagick's convert, and puts the 32 x 32 one among them. The
generated files are committed; run this again only to change them.
"""

import os
import shutil
import struct
import subprocess
import zlib

# The standard 16-colour palette, and the letters the drawings use for it.
PALETTE = [
    ("k", (0x00, 0x00, 0x00)),  # black
    ("m", (0x80, 0x00, 0x00)),  # maroon
    ("g", (0x00, 0x80, 0x00)),  # green
    ("o", (0x80, 0x80, 0x00)),  # olive
    ("n", (0x00, 0x00, 0x80)),  # navy
    ("p", (0x80, 0x00, 0x80)),  # purple
    ("t", (0x00, 0x80, 0x80)),  # teal
    ("s", (0xC0, 0xC0, 0xC0)),  # silver
    ("a", (0x80, 0x80, 0x80)),  # grey
    ("r", (0xFF, 0x00, 0x00)),  # red
    ("l", (0x00, 0xFF, 0x00)),  # lime
    ("y", (0xFF, 0xFF, 0x00)),  # yellow
    ("b", (0x00, 0x00, 0xFF)),  # blue
    ("f", (0xFF, 0x00, 0xFF)),  # fuchsia
    ("c", (0x00, 0xFF, 0xFF)),  # aqua
    ("w", (0xFF, 0xFF, 0xFF)),  # white
]
TRANSPARENT = "."
SIZE = 32

SMALL_DIGITS = {
    "1": [".k.", "kk.", ".k.", ".k.", "kkk"],
    "2": ["kkk", "..k", "kkk", "k..", "kkk"],
    "3": ["kkk", "..k", ".kk", "..k", "kkk"],
}

BIG_DIGITS = {
    "1": ["..kk.", ".kkk.", "kkkk.", "..kk.", "..kk.", "..kk.", "..kk.", "kkkkk"],
    "2": [".kkk.", "kk.kk", "...kk", "..kk.", ".kk..", "kk...", "kk...", "kkkkk"],
    "3": ["kkkk.", "...kk", "...kk", ".kkk.", "...kk", "...kk", "...kk", "kkkk."],
}


class Canvas:
    def __init__(self):
        self.rows = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def set(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.rows[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.set(x, y, colour)

    def glyph(self, x, y, rows, colour):
        for dy, row in enumerate(rows):
            for dx, cell in enumerate(row):
                if cell == "k":
                    self.set(x + dx, y + dy, colour)

    def folder(self, left, top, width, height, tab):
        """A closed yellow folder: a tab on the top left, a black outline,
        a white inner edge on the top and left, olive on the bottom and right."""
        right, bottom = left + width - 1, top + height - 1
        body = top + 2
        # The tab.
        self.fill(left + 1, top, left + tab, body, "k")
        self.fill(left + 2, top + 1, left + tab - 1, body, "y")
        self.set(left + 2, top + 1, "w")
        # The body.
        self.fill(left, body, right, bottom, "k")
        self.fill(left + 1, body + 1, right - 1, bottom - 1, "y")
        self.fill(left + 1, body + 1, right - 1, body + 1, "w")
        self.fill(left + 1, body + 1, left + 1, bottom - 1, "w")
        self.fill(left + 2, bottom - 1, right - 1, bottom - 1, "o")
        self.fill(right - 1, body + 2, right - 1, bottom - 1, "o")

    def png(self, path):
        index = {letter: i for i, (letter, _) in enumerate(PALETTE)}
        index[TRANSPARENT] = len(PALETTE)
        raw = b"".join(b"\x00" + bytes(index[c] for c in row) for row in self.rows)
        plte = b"".join(bytes(rgb) for _, rgb in PALETTE) + b"\x00\x00\x00"
        trns = b"\xff" * len(PALETTE) + b"\x00"

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", header))
            out.write(chunk(b"PLTE", plte))
            out.write(chunk(b"tRNS", trns))
            out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            out.write(chunk(b"IEND", b""))


def write_pixels(path, icons):
    lines = [
        "// Written by make_icons.py from the drawings of form1.png and zarkel.png:",
        "// each icon is 32 rows of 32 letters, one of kIconColours per pixel, \"%s\"" % TRANSPARENT,
        "// for a transparent one.",
        "#pragma once",
        "",
        "namespace zarkel::icons {",
        "",
        "// One row of the source per row of pixels.",
        "// clang-format off",
        "",
        "struct IconColour {",
        "    char letter;",
        "    unsigned rgb;",
        "};",
        "",
        "// The sixteen standard colours.",
        "inline constexpr IconColour kIconColours[%d] = {" % len(PALETTE),
    ]
    for letter, rgb in PALETTE:
        lines.append("    {'%s', 0x%02X%02X%02Xu}," % ((letter,) + rgb))
    lines.append("};")
    for name, canvas in icons:
        lines.append("")
        lines.append("inline constexpr const char* %s[%d] = {" % (name, SIZE))
        for row in canvas.rows:
            lines.append('    "%s",' % "".join(row))
        lines.append("};")
    lines += ["", "// clang-format on", "", "} // namespace zarkel::icons", ""]
    with open(path, "w") as out:
        out.write("\n".join(lines))


def form1():
    canvas = Canvas()
    # Back to front: 3 at the top right, 1 at the bottom left.
    steps = [("3", 17, 2, "r"), ("2", 9, 11, "g"), ("1", 1, 20, "n")]
    for digit, x, y, colour in steps:
        canvas.folder(x, y, 14, 11, 5)
        canvas.glyph(x + 6, y + 4, SMALL_DIGITS[digit], colour)
    return canvas


def zarkel():
    canvas = Canvas()
    canvas.folder(0, 3, 32, 26, 11)
    for i, (digit, colour) in enumerate([("1", "n"), ("2", "g"), ("3", "r")]):
        canvas.glyph(6 + i * 7, 13, BIG_DIGITS[digit], colour)
    return canvas


APP_ID = "example.zarkel.Zarkel"
THEME_SIZES = [48, 64, 128, 256]


def render_theme_icons(here):
    theme = os.path.join(here, "..", "..", "..", "data", "icons", "hicolor")
    svg = os.path.join(theme, "scalable", "apps", APP_ID + ".svg")
    for size in THEME_SIZES:
        folder = os.path.join(theme, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        subprocess.run(
            ["convert", "-background", "none", "-density", "%g" % (72.0 * size / 256), svg,
             "-resize", "%dx%d!" % (size, size), "-strip",
             "-define", "png:exclude-chunks=date,time", "PNG32:" +
             os.path.join(folder, APP_ID + ".png")],
            check=True)
    small = os.path.join(theme, "32x32", "apps")
    os.makedirs(small, exist_ok=True)
    shutil.copyfile(os.path.join(here, "zarkel.png"), os.path.join(small, APP_ID + ".png"))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    form1().png(os.path.join(here, "form1.png"))
    zarkel().png(os.path.join(here, "zarkel.png"))
    write_pixels(os.path.join(here, "IconPixels.h"),
                 [("kMainWindowIcon", form1()), ("kApplicationIcon", zarkel())])
    render_theme_icons(here)

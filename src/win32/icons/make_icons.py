#!/usr/bin/env python3
"""Turns the program's two 32 x 32 icons into Windows icon files.

    python3 src/win32/icons/make_icons.py

reads src/qt/icons/form1.png (the main window's caption icon) and zarkel.png
(the application icon), both indexed PNGs in the standard 16-colour palette
with one transparent entry, and writes form1.ico and zarkel.ico beside this
script: one 32 x 32 image each, 4 bits per pixel with its transparency mask.
The generated files are committed; run this again only to change them.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..", "qt", "icons")


def read_indexed_png(path):
    """Width, height, palette [(r, g, b)], transparency [alpha] and rows of indices."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos = 8
    palette, alpha, idat = [], [], b""
    width = height = depth = colour = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if colour != 3 or interlace != 0 or depth not in (1, 2, 4, 8):
                raise ValueError(path + ": not a plain indexed PNG")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = list(body)
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    rows, previous, offset = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[offset]
        line = bytearray(raw[offset + 1:offset + 1 + stride])
        offset += 1 + stride
        for i in range(stride):
            left = line[i - 1] if i > 0 else 0
            up = previous[i]
            corner = previous[i - 1] if i > 0 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
        previous = line
        per_byte = 8 // depth
        mask = (1 << depth) - 1
        row = []
        for x in range(width):
            byte = line[x // per_byte]
            shift = 8 - depth * (x % per_byte + 1)
            row.append((byte >> shift) & mask)
        rows.append(row)
    return width, height, palette, alpha, rows


def write_ico(path, width, height, palette, alpha, rows):
    transparent = {i for i, a in enumerate(alpha) if a == 0}
    # The colours actually drawn, in at most sixteen palette entries.
    used = sorted({i for row in rows for i in row if i not in transparent})
    if len(used) > 16:
        raise ValueError(path + ": more than 16 colours")
    entry = {index: n for n, index in enumerate(used)}
    colours = [palette[i] for i in used] + [(0, 0, 0)] * (16 - len(used))

    xor = bytearray()
    and_mask = bytearray()
    mask_stride = ((width + 31) // 32) * 4
    for row in reversed(rows):  # bottom-up
        line = bytearray((width + 1) // 2)
        bits = bytearray(mask_stride)
        for x, index in enumerate(row):
            if index in transparent:
                bits[x // 8] |= 0x80 >> (x % 8)
                value = 0
            else:
                value = entry[index]
            line[x // 2] |= value << (4 if x % 2 == 0 else 0)
        line += bytes((-len(line)) % 4)
        xor += line
        and_mask += bits

    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0,
                         len(xor) + len(and_mask), 0, 0, 16, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    image = header + table + bytes(xor) + bytes(and_mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    directory += struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4,
                             len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + image)


def main():
    for name in ("form1", "zarkel"):
        png = read_indexed_png(os.path.join(SOURCE, name + ".png"))
        write_ico(os.path.join(HERE, name + ".ico"), *png)


if __name__ == "__main__":
    main()

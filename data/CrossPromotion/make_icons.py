#!/usr/bin/env python3
"""Draws the sample cross-promotion icons: 64 x 64 RGBA PNGs, one colour scheme per game."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = {
    "com.vaultworks.loopracer": ((230, 80, 40), (255, 210, 60)),
    "com.vaultworks.rampking": ((40, 120, 220), (240, 240, 255)),
    "com.vaultworks.truck_jump": ((60, 170, 80), (30, 40, 30)),
}


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def icon(back, mark, size=64):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            # A ramp: the lower-right triangle in the mark colour, rounded-off corners clear.
            corner = min(x, size - 1 - x) + min(y, size - 1 - y) < 6
            colour = mark if x + (size - 1 - y) > size + 8 else back
            row += list(colour) + [0 if corner else 255]
        rows.append(row)
    return png(size, size, rows)


for bundle, (back, mark) in ICONS.items():
    with open(os.path.join(HERE, "Icons", "VaultWorks", bundle + ".png"), "wb") as f:
        f.write(icon(back, mark))

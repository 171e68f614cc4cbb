"""Writes content/textures/GameWindow_Vignette.png: white, clear in the middle and nearly opaque
towards the edges and corners, for the game window's damage flash (the image tints it red).
Standard library only: `python3 tools/textures/vignette.py`."""

import math
import os
import struct
import zlib

SIZE = 128
INNER = 0.55  # clear out to this share of the half-width
RAMP = 0.6    # then up to PEAK over this much more
PEAK = 0.8    # the edges stay a little see-through at the height of a flash


def alpha(x, y):
    u = (x + 0.5) / SIZE - 0.5
    v = (y + 0.5) / SIZE - 0.5
    d = math.hypot(u, v) * 2
    t = min(max((d - INNER) / RAMP, 0.0), 1.0)
    return round(255 * PEAK * t ** 1.5)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    rows = [b"".join(bytes((255, 255, 255, alpha(x, y))) for x in range(SIZE)) for y in range(SIZE)]
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "..", "content", "textures", "GameWindow_Vignette.png")
    with open(os.path.normpath(path), "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()

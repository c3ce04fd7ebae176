#!/usr/bin/env python3
"""Draws the program's menu icon: a red cross on a white disc, on a rounded blue badge.

Writes packaging/icons/hicolor/<N>x<N>/apps/kivdoctor.png for each size. Only the standard
library is used (the PNG is written with zlib), and the output is the same on every run, so
the committed pictures change only when this drawing does.

Usage: tools/assets/make_icon.py [--out DIR] [SIZE ...]   (default sizes: 64 128 256)
"""

import argparse
import math
import struct
import zlib
from pathlib import Path

SAMPLES = 4  # per pixel side: 16 samples a pixel smooth the edges

SKY = (66, 153, 225)  # the badge
SKY_EDGE = (38, 110, 180)  # its rim
WHITE = (255, 255, 255)
RED = (226, 52, 52)
SHINE = (255, 255, 255)


def rounded_box(x, y, half_w, half_h, radius):
    """Signed distance (negative inside) from a box centred on 0,0 with rounded corners."""
    qx = abs(x) - half_w + radius
    qy = abs(y) - half_h + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def colour_at(x, y):
    """The colour and opacity at a point of the unit picture (0..1 both ways)."""
    cx, cy = x - 0.5, y - 0.5
    badge = rounded_box(cx, cy, 0.47, 0.47, 0.2)
    if badge > 0:
        return None
    # A soft highlight on the badge's upper half makes it look like a button.
    colour = SKY_EDGE if badge > -0.035 else SKY
    if badge <= -0.035 and cy < -0.12 and rounded_box(cx, cy + 0.25, 0.36, 0.16, 0.14) < 0:
        colour = mix(SKY, SHINE, 0.18)
    if math.hypot(cx, cy) < 0.33:
        colour = WHITE
    arm = 0.075
    if (
        rounded_box(cx, cy, 0.23, arm, 0.03) < 0
        or rounded_box(cx, cy, arm, 0.23, 0.03) < 0
    ):
        colour = RED
    return colour


def mix(a, b, t):
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def draw(size):
    """RGBA rows of the icon at `size` pixels, each pixel averaged over its samples."""
    rows = []
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px * SAMPLES + sx + 0.5) * step, (py * SAMPLES + sy + 0.5) * step)
                    if c is not None:
                        r, g, b, covered = r + c[0], g + c[1], b + c[2], covered + 1
            if covered:
                # Colour averaged over the covered samples only, so edges do not darken.
                row += bytes((round(r / covered), round(g / covered), round(b / covered),
                              round(255 * covered / SAMPLES**2)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\x00" + row for row in rows)  # filter "none" on every row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    root = Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=root / "packaging" / "icons")
    parser.add_argument("sizes", type=int, nargs="*", default=[64, 128, 256])
    args = parser.parse_args()
    for size in args.sizes:
        target = args.out / "hicolor" / f"{size}x{size}" / "apps" / "kivdoctor.png"
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(png(size, draw(size)))
        print(target)


if __name__ == "__main__":
    main()

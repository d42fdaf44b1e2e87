#!/usr/bin/env python3
"""Draws the toolbar's own icons (24 x 24 PNG, dark grey on transparent):
the three alignments, the bullet list and the stopwatch, resting and
running. Run it in this
folder to redraw them; the program bundles the PNG files."""

import math
import struct
import zlib

SIZE = 24
SAMPLES = 4  # per pixel and axis, for smooth edges
INK = (48, 48, 48)
ACCENT = (200, 40, 40)
RUNNING = (30, 150, 60)


def write_png(name, pixels):
    raw = b"".join(
        b"\x00" + b"".join(struct.pack("BBBB", *pixels[y][x]) for x in range(SIZE))
        for y in range(SIZE))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(shapes):
    """shapes: (inside(x, y) -> bool, colour); later shapes paint over."""
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            for inside, colour in shapes:
                hits = sum(
                    inside(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES)
                    for i in range(SAMPLES) for j in range(SAMPLES))
                if hits:
                    alpha = hits / SAMPLES ** 2
                    old = pixels[y][x]
                    a = alpha + old[3] / 255 * (1 - alpha)
                    mix = [round((c * alpha + o * old[3] / 255 * (1 - alpha)) / a)
                           for c, o in zip(colour, old[:3])]
                    pixels[y][x] = (*mix, round(a * 255))
    return pixels


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def disk(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def lines(starts_ends):
    return [(rect(a, 4 + 4 * i, b, 6 + 4 * i), INK) for i, (a, b) in enumerate(starts_ends)]


write_png("align-left.png", render(lines([(3, 21), (3, 15), (3, 21), (3, 13), (3, 18)])))
write_png("align-center.png", render(lines([(3, 21), (6, 18), (3, 21), (7, 17), (5, 19)])))
write_png("align-right.png", render(lines([(3, 21), (9, 21), (3, 21), (11, 21), (6, 21)])))
write_png("bullets.png", render(
    [(disk(5, 6, 2), INK), (rect(9, 5, 21, 7), INK),
     (disk(5, 12, 2), INK), (rect(9, 11, 21, 13), INK),
     (disk(5, 18, 2), INK), (rect(9, 17, 21, 19), INK)]))
write_png("stopwatch.png", render(
    [(rect(10, 1, 14, 3.5), INK), (rect(11, 3, 13, 6), INK),
     (segment(18, 5, 20, 7, 2), INK),
     (ring(12, 14, 8.5, 2), INK),
     (segment(12, 14, 12, 8.5, 2), ACCENT), (disk(12, 14, 1.6), ACCENT)]))
write_png("stopwatch-running.png", render(
    [(rect(10, 1, 14, 3.5), INK), (rect(11, 3, 13, 6), INK),
     (segment(18, 5, 20, 7, 2), INK),
     (ring(12, 14, 8.5, 2), INK),
     (segment(12, 14, 16.5, 10, 2), RUNNING), (disk(12, 14, 1.6), RUNNING)]))

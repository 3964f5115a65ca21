#!/usr/bin/env python3
"""Draws the program's icon, a vernier caliper closed on a round part, and
writes it as a Windows icon: one 32 x 32 image, 32 bits per pixel, with an
alpha channel and the matching AND mask.

    python3 tools/make_icon.py app/mainicon.ico

Pure Python, so the committed icon can be rebuilt anywhere; each shape is
filled with 4 x 4 samples per pixel so that slanted edges are smooth.
"""
import struct
import sys

SIZE = 32
SAMPLES = 4

# Colours (red, green, blue).
OUTLINE = (46, 52, 64)
STEEL = (190, 198, 208)
STEEL_LIGHT = (226, 231, 237)
SLIDER = (58, 104, 170)
SLIDER_LIGHT = (96, 146, 212)
TICK = (30, 34, 40)
PART = (214, 92, 40)
PART_LIGHT = (244, 150, 92)


def inside_polygon(x, y, points):
    """Even-odd rule for the point (x, y)."""
    result = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


class Canvas:
    def __init__(self):
        # Premultiplied-free RGBA floats, alpha 0..1.
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * SIZE for _ in range(SIZE)]

    def blend(self, x, y, colour, coverage):
        if coverage <= 0:
            return
        r, g, b, a = self.pixels[y][x]
        out_a = coverage + a * (1 - coverage)
        mix = lambda new, old: (new * coverage + old * a * (1 - coverage)) / out_a
        self.pixels[y][x] = (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out_a)

    def polygon(self, points, colour):
        step = 1.0 / SAMPLES
        for y in range(SIZE):
            for x in range(SIZE):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside_polygon(x + (sx + 0.5) * step, y + (sy + 0.5) * step, points):
                            hits += 1
                self.blend(x, y, colour, hits / (SAMPLES * SAMPLES))

    def rect(self, left, top, right, bottom, colour):
        self.polygon([(left, top), (right, top), (right, bottom), (left, bottom)], colour)

    def framed(self, points, fill, outline=OUTLINE):
        """A shape with a one-pixel outline: the outline colour, then the
        fill inset by one pixel (points are given for the outer edge)."""
        self.polygon(points, outline)
        cx = sum(p[0] for p in points) / len(points)
        cy = sum(p[1] for p in points) / len(points)
        inset = []
        for x, y in points:
            inset.append((x + (1 if x < cx else -1), y + (1 if y < cy else -1)))
        self.polygon(inset, fill)

    def circle(self, cx, cy, radius, colour):
        step = 1.0 / SAMPLES
        for y in range(SIZE):
            for x in range(SIZE):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        dx = x + (sx + 0.5) * step - cx
                        dy = y + (sy + 0.5) * step - cy
                        if dx * dx + dy * dy <= radius * radius:
                            hits += 1
                self.blend(x, y, colour, hits / (SAMPLES * SAMPLES))


def draw():
    c = Canvas()
    # The beam with its scale.
    c.framed([(1, 5), (31, 5), (31, 12), (1, 12)], STEEL)
    c.rect(2, 6, 30, 7, STEEL_LIGHT)
    for x in range(4, 30, 2):
        length = 4 if (x - 4) % 10 == 0 else 2
        c.rect(x, 6, x + 1, 6 + length, TICK)
    # The fixed jaw, hanging from the left end of the beam.
    c.framed([(1, 11), (9, 11), (9, 29), (5, 29), (1, 18)], STEEL)
    c.rect(2, 12, 4, 18, STEEL_LIGHT)
    # The sliding jaw with its frame around the beam.
    c.framed([(18, 3), (27, 3), (27, 14), (18, 14)], SLIDER)
    c.rect(19, 4, 26, 6, SLIDER_LIGHT)
    c.framed([(18, 13), (26, 13), (22, 29), (18, 29)], SLIDER)
    c.rect(19, 14, 21, 22, SLIDER_LIGHT)
    # The part being measured, held between the jaws.
    c.circle(13.5, 21.5, 4.6, OUTLINE)
    c.circle(13.5, 21.5, 3.6, PART)
    c.circle(12.3, 20.3, 1.4, PART_LIGHT)
    return c


def icon_bytes(canvas):
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows
        bits = 0
        for x in range(SIZE):
            r, g, b, a = canvas.pixels[y][x]
            alpha = round(a * 255)
            xor += bytes((round(b), round(g), round(r), alpha)) if alpha else bytes(4)
            bits = (bits << 1) | (1 if alpha == 0 else 0)
        mask += struct.pack(">I", bits)  # 32 pixels: one 4-byte row, MSB first
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    with open(sys.argv[1], "wb") as f:
        f.write(icon_bytes(draw()))


if __name__ == "__main__":
    main()

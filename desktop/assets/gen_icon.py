#!/usr/bin/python3
"""Draws the window icon (256 x 256 RGBA PNG): a rounded tile with a time series running into a
dotted forecast. Run with Debian's python3 (Pillow): /usr/bin/python3 gen_icon.py icon.png"""
import sys

from PIL import Image, ImageDraw

SIZE = 256
SUPER = 4  # drawn large and scaled down, for smooth edges
S = SIZE * SUPER


def p(x, y):
    return (x * SUPER, y * SUPER)


img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
d = ImageDraw.Draw(img)
d.rounded_rectangle([p(8, 8), p(248, 248)], radius=48 * SUPER, fill=(29, 28, 37, 255))
d.rounded_rectangle([p(8, 8), p(248, 248)], radius=48 * SUPER, outline=(48, 46, 59, 255),
                    width=3 * SUPER)

# Faint grid lines.
for y in (88, 128, 168):
    d.line([p(36, y), p(220, y)], fill=(60, 58, 74, 255), width=2 * SUPER)

# The observed series.
series = [(36, 176), (62, 150), (84, 162), (108, 118), (132, 134), (156, 96)]
d.line([p(*q) for q in series], fill=(255, 92, 147, 255), width=10 * SUPER, joint="curve")
for q in series:
    x, y = p(*q)
    r = 9 * SUPER
    d.ellipse([x - r, y - r, x + r, y + r], fill=(255, 92, 147, 255))

# The forecast: dots heading towards the mean.
for q in [(178, 104), (198, 112), (218, 117)]:
    x, y = p(*q)
    r = 7 * SUPER
    d.ellipse([x - r, y - r, x + r, y + r], fill=(232, 230, 239, 255))

img = img.resize((SIZE, SIZE), Image.LANCZOS)
img.save(sys.argv[1] if len(sys.argv) > 1 else "icon.png", optimize=True)

"""The web app's icon: three fruit tiles of the board, chained, on a board cell of the
level's purple, drawn with the same pieces as the game's art.

    python3 -m tools.art.icon --out DIR    writes DIR/icon.svg and DIR/icon-maskable.svg

icon.svg is a rounded tile with clear corners (the browser's tab, a launcher that shows
the icon as it is); icon-maskable.svg fills its square, with the fruit inside the middle
circle a launcher may cut it to (four fifths of the side).
"""
import argparse
import os
import sys

from .families.fruit import fruit
from .geometry import rrect_path
from .palette import INK
from .svg import Svg, circle, path, rect

SIZE = 512


def board(s, full):
    """The board's cell colours and its vignette, as the level's backdrop has them."""
    cell = s.rad([(0, '#4a3878'), (0.7, '#3e2d68'), (1, '#2a1d47')], 50, 42, 75)
    if full:
        s.add(rect(0, 0, SIZE, SIZE, fill=cell))
    else:
        s.add(path(rrect_path(16, 16, SIZE - 32, SIZE - 32, 96), fill=cell, stroke=INK, stroke_width=10))


def chain(s, scale):
    """Three fruits of one kind joined by the chain's line, as a player drags them."""
    centres = [(-1.0, 0.62), (0.0, -0.42), (1.0, 0.62)]
    step = 118 * scale
    mid = SIZE / 2
    pts = [(mid + cx * step, mid + cy * step) for cx, cy in centres]
    d = 'M%s,%s' % pts[0] + ''.join(' L%s,%s' % p for p in pts[1:])
    s.add(path(d, fill='none', stroke='#ffffff', stroke_opacity=0.85, stroke_width=26 * scale,
               stroke_linecap='round', stroke_linejoin='round'))
    for x, y in pts:
        s.add(circle(x, y, 80 * scale, fill='#ffffff', fill_opacity=0.16))
    tile = 2.4 * scale  # a 64-pixel tile drawn this many times its size
    for x, y in pts:
        s.add(fruit(s, 1, x - 32 * tile, y - 34 * tile, tile))


def icon(full):
    s = Svg(SIZE, SIZE)
    board(s, full)
    # The maskable one keeps its fruit inside the middle 80 %.
    chain(s, 0.8 if full else 0.92)
    return s.text()


def main(argv=None):
    ap = argparse.ArgumentParser(prog='python3 -m tools.art.icon', description="Draws the web app's icons.")
    ap.add_argument('--out', required=True, help='the folder to write icon.svg and icon-maskable.svg into')
    a = ap.parse_args(argv)
    os.makedirs(a.out, exist_ok=True)
    for name, full in (('icon.svg', False), ('icon-maskable.svg', True)):
        with open(os.path.join(a.out, name), 'w', newline='') as fh:
            fh.write(icon(full))
    return 0


if __name__ == '__main__':
    sys.exit(main())

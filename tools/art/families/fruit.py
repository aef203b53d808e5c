"""The seven fruits of the tiles. Each is drawn in a 64 x 64 box, centred near
(32, 34); `b` brightens it."""
import math
import random

from ..geometry import star_path
from ..palette import dark, FRUIT_COL, INK, light
from ..parts import body_fill, leaf, leaf_path, shine, soft_shadow, stem
from ..svg import circle, ellipse, g, path, tr


OW = 2.6  # outline width of a tile


def fruit_apple(s, b=0.0):
    d = ('M32,18 C38,11 55,12 56,30 C57,47 46,58 38.5,57 C35.5,56.6 34,55.4 32,55.4 '
         'C30,55.4 28.5,56.6 25.5,57 C18,58 7,47 8,30 C9,12 26,11 32,18 Z')
    return [soft_shadow(32, 58, 18, 3.5),
            path(d, fill=body_fill(s, FRUIT_COL[1], b, hi='#ff9a8a', lo='#a3102a'), stroke=INK,
                 stroke_width=OW, stroke_linejoin='round'),
            path('M32,19 Q30,24 31,28', stroke=dark(FRUIT_COL[1], 0.35), stroke_width=1.6, fill='none',
                 stroke_linecap='round', stroke_opacity=0.6),
            shine(20, 28, 4.5, 8, 25, 0.6), circle(21, 40, 1.8, fill='#ffffff', fill_opacity=0.45),
            stem(32, 20, 34, 7, 31, 12),
            leaf(s, 34, 13, 17, 6, -25, bright=b)]


def fruit_orange(s, b=0.0):
    items = [soft_shadow(32, 58, 18, 3.5),
             circle(32, 35, 22, fill=body_fill(s, FRUIT_COL[2], b, hi='#ffd68a', lo='#d9600a'), stroke=INK,
                    stroke_width=OW)]
    rnd = random.Random(7)
    for _ in range(16):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(6, 18)
        items.append(circle(32 + r * math.cos(a), 35 + r * math.sin(a), 0.9, fill='#c75a08', fill_opacity=0.45))
    items += [shine(23, 27, 5, 7.5, 35, 0.6), circle(22.5, 38.5, 1.7, fill='#ffffff', fill_opacity=0.4),
              path(star_path(32, 14.8, 5.2, 2.4, 5, -90, 0.8), fill=light('#4f9a2a', b), stroke=INK,
                   stroke_width=1.6, stroke_linejoin='round'),
              leaf(s, 34, 14, 15, 5.5, -20, bright=b)]
    return items


def fruit_banana(s, b=0.0):
    body = ('M48,12 C63,31 53,58 20,57.5 C13,57.5 8,55.5 7.5,52.5 C7.5,50 10.5,49 13.5,48.3 '
            'C28,45 36.5,34 37.5,17 C37.8,13 43,10.5 48,12 Z')
    ridge = 'M43,14.5 C47,35 38,49 16,52.5'
    col = FRUIT_COL[3]
    if b:
        col = light(col, b)
    fill = s.lin([(0, light(col, 0.5)), (0.5, col), (1, dark(col, 0.15))], 20, 20, 80, 80)
    return [soft_shadow(30, 58, 20, 3.2),
            path(body, fill=fill, stroke=INK, stroke_width=OW, stroke_linejoin='round'),
            path(ridge, fill='none', stroke=dark(col, 0.18), stroke_width=1.6, stroke_linecap='round',
                 stroke_opacity=0.7),
            path('M47.5,19 C51,31 47,43 36,50', fill='none', stroke='#ffffff', stroke_width=2.6,
                 stroke_linecap='round', stroke_opacity=0.55),
            path('M7.9,52.5 C8,50.2 10.5,49.3 13.3,48.6 L14.3,55.6 C10.5,55.4 8.3,54.3 7.9,52.5 Z', fill='#6b4a2a'),
            path('M39.5,15 L41.5,6.5 Q42.2,4.5 44.8,5 L48.5,6 Q50.2,7 49.2,9.2 L46,13.5', fill='#8aa83a',
                 stroke=INK, stroke_width=2.2, stroke_linejoin='round'),
            ]


def fruit_pear(s, b=0.0):
    d = ('M32,13 C37.5,13 39.5,18 40.5,23 C42,29.5 53,34 53,44.5 C53,54 44,58.5 32,58.5 '
         'C20,58.5 11,54 11,44.5 C11,34 22,29.5 23.5,23 C24.5,18 26.5,13 32,13 Z')
    return [soft_shadow(32, 59, 18, 3.2),
            path(d, fill=body_fill(s, FRUIT_COL[4], b, hi='#e4f59a', lo='#4a8a1e'), stroke=INK,
                 stroke_width=OW, stroke_linejoin='round'),
            shine(21.5, 40, 4, 8, 20, 0.5), circle(27, 27, 1.8, fill='#ffffff', fill_opacity=0.45),
            circle(40, 48, 1.1, fill='#4a7a1e', fill_opacity=0.5), circle(44, 42, 0.9, fill='#4a7a1e', fill_opacity=0.5),
            circle(37, 53, 0.9, fill='#4a7a1e', fill_opacity=0.5),
            stem(32, 14, 35, 5, 32, 8),
            leaf(s, 33.5, 9, 14, 5, 10, bright=b)]


def fruit_grapes(s, b=0.0):
    col = FRUIT_COL[5]
    fill = body_fill(s, col, b, hi='#e2c2ff', lo='#55238f')
    balls = [(20, 25), (32, 23), (44, 25), (26, 35.5), (38, 35.5), (32, 46)]
    items = [soft_shadow(32, 58, 14, 3)]
    items += stem(32, 20, 30, 8, 33, 13, 3.0)
    items += leaf(s, 31, 12, 16, 6.5, 200, bright=b)
    for (x, y) in balls:
        items.append(circle(x, y, 8.6, fill=fill, stroke=INK, stroke_width=2.3))
        items.append(shine(x - 3, y - 3.3, 2.1, 3.2, 35, 0.65))
    # a small bottom berry for the bunch's point
    items.append(circle(32, 54, 5.2, fill=fill, stroke=INK, stroke_width=2.1))
    items.append(shine(30.3, 52.2, 1.4, 2, 35, 0.6))
    return items


def fruit_blueberry(s, b=0.0):
    col = FRUIT_COL[6]
    return [soft_shadow(32, 58, 18, 3.5),
            ellipse(32, 37, 23, 20.5, fill=body_fill(s, col, b, hi='#b8e4ff', lo='#1a4aa8'), stroke=INK,
                    stroke_width=OW),
            ellipse(42, 45, 7, 4.5, fill='#ffffff', fill_opacity=0.12, transform=None),
            shine(22, 30, 4.5, 7, 40, 0.6), circle(21.5, 42, 1.7, fill='#ffffff', fill_opacity=0.4),
            path(star_path(32, 20.5, 9.5, 4.2, 5, -90, 1.4), fill=light('#1d3f8a', b * 0.5), stroke=INK,
                 stroke_width=2.2, stroke_linejoin='round'),
            circle(32, 20.5, 3, fill='#0f2560'),
            circle(32, 20.5, 1.2, fill=light('#6fa8ff', b))]


def fruit_strawberry(s, b=0.0):
    d = ('M32,58 C21,54 10,42 11,28 C12,20 19,17 25.5,18.5 C28.5,19.2 30.5,20.2 32,20.6 '
         'C33.5,20.2 35.5,19.2 38.5,18.5 C45,17 52,20 53,28 C54,42 43,54 32,58 Z')
    items = [soft_shadow(32, 59, 15, 3),
             path(d, fill=body_fill(s, FRUIT_COL[7], b, hi='#ffb0cc', lo='#b5144f'), stroke=INK,
                  stroke_width=OW, stroke_linejoin='round')]
    seeds = [(20, 30), (27, 28), (37, 28), (44, 30), (17, 38), (24.5, 37), (32, 35.5), (39.5, 37),
             (47, 38), (22, 45), (29, 44), (36, 44), (43, 45), (27, 51), (34, 51.5)]
    for (x, y) in seeds:
        items.append(ellipse(x, y, 1.2, 1.9, fill='#fff0a0', stroke='#b5144f', stroke_width=0.5,
                             stroke_opacity=0.6))
    items.append(shine(19.5, 28, 3, 5.5, 30, 0.5))
    lc = light('#4fae2a', b)
    cal = []
    for ang, ln in ((165, 13), (128, 12), (90, 10), (52, 12), (15, 13)):
        cal.append(path(leaf_path(32, 19.5, ln, 4.4, ang), fill=lc, stroke=INK,
                        stroke_width=1.9, stroke_linejoin='round'))
    items += cal
    items += stem(32, 19, 33, 8, 31, 13, 3, '#4f8a2a')
    return items


FRUITS = [None, fruit_apple, fruit_orange, fruit_banana, fruit_pear, fruit_grapes, fruit_blueberry,
          fruit_strawberry]


def fruit(s, kind, x=0, y=0, scale=1.0, bright=0.0, rot=None):
    """Fruit `kind` with its 64-box top-left at (x, y), scaled about that corner."""
    return g(FRUITS[kind](s, bright), transform=tr(x, y, scale, rot))

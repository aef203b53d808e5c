"""The objectives scene: its background, the goal cards, the total points."""
import random

from ..geometry import rounded_poly_path, rrect_path, sparkle_path
from ..lettering import lettering
from ..palette import INK, light
from ..registry import image
from ..svg import circle, f, g, path, rect, tr
from .board import arrow_shape, basket, coin
from .fruit import fruit
from .hud import big_star, gold_panel, inset
from .menu import pill_button
from .scenery import sun_rays
from .signs import board_sign, confetti, ribbon


def jelly_icon(s, cx, cy, sz):
    h = sz / 2.0
    return [path(rrect_path(cx - h, cy - h, sz, sz, sz * 0.22), fill=s.lin([(0, '#ffb0e0'), (1, '#f0489e')]),
                 stroke=INK, stroke_width=2.6),
            path('M%s,%s V%s Q%s,%s %s,%s H%s' % (f(cx - h + 5), f(cy + h * 0.2), f(cy - h + 10), f(cx - h + 5),
                                                 f(cy - h + 5), f(cx - h + 10), f(cy - h + 5), f(cx + h * 0.1)),
                 fill='none', stroke='#ffffff', stroke_width=3, stroke_linecap='round', stroke_opacity=0.8),
            circle(cx + h * 0.5, cy - h * 0.5, sz * 0.06, fill='#ffffff', fill_opacity=0.8)]


def icon_disc(s, cx, cy, r, col):
    return [circle(cx, cy + 3, r, fill='#000000', fill_opacity=0.15),
            circle(cx, cy, r, fill=light(col, 0.6), stroke=INK, stroke_width=2.6)]


def play_triangle(cx, cy, r):
    return rounded_poly_path([(cx - r * 0.6, cy - r), (cx + r, cy), (cx - r * 0.6, cy + r)], r * 0.2)


def goal_arrow(s, cx, cy, size):
    """'becomes': a short chunky arrow pointing right."""
    return [path(arrow_shape(cx, cy + 2, size, 1), fill='#000000', fill_opacity=0.15),
            path(arrow_shape(cx, cy, size, 1), fill='#ffffff', stroke=INK, stroke_width=2.4, stroke_linejoin='round')]


def jelly_row(s, cy, q):
    """A fruit on its jelly, an arrow, the fruit alone in a burst of sparkles: clear the jelly."""
    items = list(jelly_icon(s, 196, cy, 56 * q))
    items.append(fruit(s, 2, 196 - 22 * q, cy - 24 * q, 0.7 * q))
    items += goal_arrow(s, 252, cy, 16 * q)
    items.append(circle(310, cy, 30 * q, fill=s.rad([(0, '#fffbd0', 0.95), (1, '#fff3a0', 0)])))
    items.append(fruit(s, 2, 310 - 22 * q, cy - 24 * q, 0.7 * q))
    for (dx, dy, r) in ((-26, -22, 7), (25, -20, 5.5), (27, 20, 6.5), (-24, 22, 4.5)):
        items.append(path(sparkle_path(310 + dx * q, cy + dy * q, r * q), fill='#ffffff', stroke='#f0a020',
                          stroke_width=1.2))
    return items


def gold_row(s, cy, q):
    """A gold piece, an arrow, a basket full of gold: bring the gold down into the baskets."""
    items = coin(s, 196, cy, 22 * q, 1.0, 1, glint=True)
    items = list(items) + goal_arrow(s, 252, cy, 16 * q)
    sc = 0.95 * q
    items.append(g(basket(s, True), transform=tr(310 - 32 * sc, cy - 36 * sc, s=sc)))
    return items


def stopwatch(s, cx, cy, r):
    return [rect(cx - r * 0.22, cy - r * 1.32, r * 0.44, r * 0.36, rx=r * 0.1, fill='#ff6a5a', stroke=INK,
                 stroke_width=1.8),
            circle(cx, cy, r, fill=s.rad([(0, '#ffffff'), (1, '#dfe8f4')]), stroke=INK, stroke_width=2.4),
            path('M%s,%s L%s,%s' % (f(cx), f(cy), f(cx + r * 0.42), f(cy - r * 0.5)), stroke='#ff3b4a',
                 stroke_width=2.4, stroke_linecap='round'),
            circle(cx, cy, r * 0.14, fill=INK)]


def speed_line(s, cy):
    """Stars are for speed: a stopwatch, "BE QUICK FOR" and three stars."""
    items = [path('M60,%s H340' % f(cy - 20), stroke='#e8c890', stroke_width=2.4, stroke_linecap='round')]
    items.append(stopwatch(s, 74, cy + 1, 12))
    items.append(lettering(s, 'BE QUICK FOR', 178, cy, 17, fill='#8a5ae0', fill2='#6a3ac0', ow=2, shine=False))
    for i in range(3):
        items.append(big_star(s, 286 + i * 24, cy - (3 if i == 1 else 0), 11, (i - 1) * 12, 1.8))
    return items


def goal_card(s, points, jelly, gold):
    """A card that tells the level's goals in pictures: the points to reach beside a star, a
    fruit freed from its jelly, a gold piece going into a basket; a play button below."""
    s.add(board_sign(s, 10, 20, 380, 390, 40))
    s.add(ribbon(s, 200, 48, 240, 58, '#ff4f7a'))
    for (dx, r, rot) in ((-52, 15, -14), (0, 21, 0), (52, 15, 14)):
        s.add(big_star(s, 200 + dx, 44 + (0 if dx == 0 else 4), r, rot, 2.2))
    rows = ['points']
    if jelly:
        rows.append('jelly')
    if gold:
        rows.append('gold')
    top, bottom = 90, 292
    step = (bottom - top) / float(len(rows))
    q = min(1.0, step / 104.0)
    for i, kind in enumerate(rows):
        cy = top + step * (i + 0.5)
        if i:
            s.add(path('M60,%s H340' % f(top + step * i), stroke='#e8c890', stroke_width=2.4, stroke_linecap='round'))
        ix = 96
        s.add(icon_disc(s, ix, cy, 34 * q, {'points': '#ffd23a', 'jelly': '#ff7cc6', 'gold': '#ffc83a'}[kind]))
        if kind == 'points':
            s.add(big_star(s, ix, cy + 1, 26 * q, 0, 2.4))
            s.add(lettering(s, str(points), 252, cy, 48 * q, fill='#ff8a1a', fill2='#e8501a', ow=3.6 * q))
        elif kind == 'jelly':
            s.add(jelly_icon(s, ix, cy, 38 * q))
            s.add(jelly_row(s, cy, q))
        else:
            s.add(coin(s, ix, cy, 22 * q, 1.0, 1, glint=True))
            s.add(gold_row(s, cy, q))
    s.add(speed_line(s, 312))
    s.add(pill_button(s, 90, 338, 220, 56, '#4fcf3a', 3.2))
    s.add(path(play_triangle(200, 366, 17), fill='#ffffff', stroke=INK, stroke_width=2.8, stroke_linejoin='round'))


def _card(points, jelly, gold):
    def fn(s, k, info):
        goal_card(s, points, jelly, gold)
    return fn


for _p in (10000, 15000):
    for _j in (0, 1):
        for _g in (0, 1):
            image('tarjeta_%d%s%s' % (_p, '_dinero' if _g else '', '_hielo' if _j else ''))(_card(_p, _j, _g))


@image('fondo_objetivos')
def img_fondo_objetivos(s, k, info):
    W, H = 512, 910
    s.add(rect(0, 0, W, H, fill=s.lin([(0, '#ffcf5a'), (1, '#ff8a4a')])))
    s.add(sun_rays(s, 256, 455, 20, 800, '#ffffff', 0.16, 0))
    s.add(circle(256, 455, 260, fill=s.rad([(0, '#fff6d0', 0.8), (1, '#fff6d0', 0)])))
    rnd = random.Random(31)
    spots = [(40, 120), (470, 140), (30, 300), (485, 330), (36, 620), (478, 600), (60, 770), (450, 780),
             (120, 210), (400, 220), (110, 700), (410, 700)]
    for i, (x, y) in enumerate(spots):
        kind = i % 7 + 1
        s.add(fruit(s, kind, x - 26, y - 28, 0.8, rot=rnd.uniform(-25, 25)))
    s.add(confetti(rnd, 0, 80, W, 820, 40))


@image('puntos_totales')
def img_puntos_totales(s, k, info):
    s.add(gold_panel(s, 4, 4, 292, 120, 30))
    s.add(lettering(s, 'TOTAL POINTS', 150, 22, 16, fill='#ffffff', fill2='#fff3d0', ow=2.2))
    s.add(inset(s, 34, 36, 232, 40, 14))
    s.add(big_star(s, 30, 56, 15, -10, 2.0), big_star(s, 270, 56, 15, 10, 2.0))

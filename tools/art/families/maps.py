"""The four world maps: backgrounds, level buttons, locks, stars, arrows."""
import math
import random

from ..geometry import rounded_poly_path, rrect_path, star_path
from ..lettering import lettering
from ..palette import dark, INK, light
from ..parts import face, soft_shadow
from ..registry import image
from ..svg import circle, ellipse, f, g, path, rect
from .hud import big_star
from .scenery import bush, cloud, flower, hill, mushroom, pine, raspberry, sky, sun_rays, tree
from .signs import ribbon
from ..map_layout import catmull_rom, scene_buttons


# The road runs through the level buttons that each map's scene file places (laid out by
# tools/art/map_layout.py); scenery is set only where it keeps clear of the road.
ROAD_HALF = 22


def road_line(n):
    """The centre line of map n's road: a little way in before the first level and a little
    way on after the last, smooth through every button between."""
    b = scene_buttons(n)
    def beyond(a, c, dist):
        dx, dy = a[0] - c[0], a[1] - c[1]
        l = math.hypot(dx, dy) or 1
        return (a[0] + dx / l * dist, a[1] + dy / l * dist)
    return catmull_rom([beyond(b[0], b[1], 70)] + b + [beyond(b[-1], b[-2], 46)], 10)


def road(s, n, col, edge, dash=None):
    line = road_line(n)
    d = 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in line)
    items = [path(d, fill='none', stroke=INK, stroke_width=2 * ROAD_HALF + 6, stroke_linecap='round',
                  stroke_linejoin='round', stroke_opacity=0.35),
             path(d, fill='none', stroke=edge, stroke_width=2 * ROAD_HALF + 2, stroke_linecap='round',
                  stroke_linejoin='round'),
             path(d, fill='none', stroke=col, stroke_width=2 * ROAD_HALF - 6, stroke_linecap='round',
                  stroke_linejoin='round')]
    if dash:
        items.append(path(d, fill='none', stroke=dash, stroke_width=4, stroke_linecap='round',
                          stroke_dasharray='2 16', stroke_opacity=0.8))
    return items


def clear_spots(n, rnd, count, margin, top=150, bottom=900, left=10, right=502, taken=None, tall=0, keep_off=()):
    """Up to `count` random points at least `margin` pixels beyond the road's edge (also
    `tall` pixels above them, for things that stand up high), apart from each other and from
    `taken`, outside every circle (x, y, r) of `keep_off`, sorted top to bottom so nearer
    things overlap."""
    line = road_line(n)[::2]
    taken = list(taken or [])
    out = []
    def near_road(x, y):
        return min((x - a) ** 2 + (y - b) ** 2 for a, b in line) < (ROAD_HALF + margin) ** 2
    for _ in range(count * 40):
        if len(out) >= count:
            break
        x, y = rnd.uniform(left, right), rnd.uniform(top, bottom)
        if any(near_road(x, y - t) for t in (0, tall / 2.0, tall)):
            continue
        if any((x - a) ** 2 + (y - b) ** 2 < (1.6 * margin) ** 2 for a, b in taken + out):
            continue
        if any((x - a) ** 2 + (y - b) ** 2 < r * r for a, b, r in keep_off):
            continue
        out.append((x, y))
    return sorted(out, key=lambda p: p[1])


def widest_clearing(n, top=170, bottom=880, left=60, right=452, step=8):
    """The point farthest from the road inside the given box."""
    line = road_line(n)[::2]
    best, at = -1, (256, 455)
    for y in range(top, bottom, step):
        for x in range(left, right, step):
            d = min((x - a) ** 2 + (y - b) ** 2 for a, b in line)
            if d > best:
                best, at = d, (x, y)
    return at, math.sqrt(best)


def map_title(s, n, name, col):
    return [ribbon(s, 256, 64, 300, 56, col),
            lettering(s, 'WORLD %d' % n, 256, 58, 26, fill='#ffffff', fill2='#fff3c8', ow=3),
            lettering(s, name, 256, 114, 20, fill='#ffffff', fill2=light(col, 0.6), outline=dark(col, 0.5), ow=2.6)]


def pond(s, x, y, rx, ry):
    return [ellipse(x, y + 3, rx + 4, ry + 3, fill='#000000', fill_opacity=0.15),
            ellipse(x, y, rx, ry, fill=s.lin([(0, '#7fd4ff'), (1, '#3a9ae8')]), stroke=INK, stroke_width=2.5),
            ellipse(x - rx * 0.25, y - ry * 0.35, rx * 0.4, ry * 0.18, fill='#ffffff', fill_opacity=0.45),
            ellipse(x + rx * 0.45, y + ry * 0.2, rx * 0.14, ry * 0.12, fill='#6cc23a', stroke=INK, stroke_width=1.4)]


def windmill(s, x, y, h, rot=18):
    """A windmill standing at (x, y)."""
    body = 'M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(x - h * 0.2), f(y), f(x - h * 0.12), f(y - h * 0.7),
                                              f(x + h * 0.12), f(y - h * 0.7), f(x + h * 0.2), f(y))
    items = [ellipse(x, y, h * 0.3, h * 0.05, fill='#000000', fill_opacity=0.18),
             path(body, fill=s.lin([(0, '#fff3dc'), (1, '#e8c890')]), stroke=INK, stroke_width=2.4,
                  stroke_linejoin='round'),
             path('M%s,%s Q%s,%s %s,%s Z' % (f(x - h * 0.17), f(y - h * 0.68), f(x), f(y - h * 0.92),
                                            f(x + h * 0.17), f(y - h * 0.68)),
                  fill='#e8503a', stroke=INK, stroke_width=2.4, stroke_linejoin='round'),
             path('M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z' % (f(x - h * 0.06), f(y), f(y - h * 0.16), f(h * 0.06),
                                                         f(h * 0.06), f(x + h * 0.06), f(y - h * 0.16), f(y)),
                  fill='#9a5f2e', stroke=INK, stroke_width=1.8)]
    hub = (x, y - h * 0.7)
    for i in range(4):
        a = math.radians(rot + i * 90)
        ux, uy = math.cos(a), math.sin(a)
        px, py = -uy, ux
        L, w = h * 0.55, h * 0.09
        q = [(hub[0] + ux * h * 0.06, hub[1] + uy * h * 0.06), (hub[0] + ux * L, hub[1] + uy * L),
             (hub[0] + ux * L + px * w, hub[1] + uy * L + py * w), (hub[0] + ux * h * 0.15 + px * w, hub[1] + uy * h * 0.15 + py * w)]
        items.append(path('M' + ' L'.join('%s,%s' % (f(a_), f(b_)) for a_, b_ in q) + ' Z', fill='#fffaf0',
                          stroke=INK, stroke_width=1.8, stroke_linejoin='round'))
    items.append(circle(hub[0], hub[1], h * 0.05, fill='#ffd23a', stroke=INK, stroke_width=1.8))
    return items


def great_tree(s, x, y, h):
    """The orchard's great tree, heavy with fruit of every colour."""
    items = [ellipse(x, y, h * 0.42, h * 0.08, fill='#000000', fill_opacity=0.2)]
    items += tree(s, x, y, h, '#4fb83a', None)
    rnd = random.Random(7)
    cr, cy = h * 0.34, y - h * 0.62
    for i in range(14):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(0.15, 0.85) * cr
        col = ['#ff4a4a', '#ffa21a', '#ffd21f', '#b05ae8', '#ff6a9a'][i % 5]
        items.append(circle(x + d * math.cos(a), cy + d * math.sin(a) * 0.8, h * 0.04, fill=col, stroke=INK,
                            stroke_width=1.3))
        items.append(circle(x + d * math.cos(a) - h * 0.012, cy + d * math.sin(a) * 0.8 - h * 0.012, h * 0.012,
                            fill='#ffffff', fill_opacity=0.7))
    return items


def cabin(s, x, y, w):
    """A log cabin with a smoking chimney, standing at (x, y)."""
    h = w * 0.55
    items = [ellipse(x, y, w * 0.62, w * 0.1, fill='#000000', fill_opacity=0.2),
             rect(x + w * 0.18, y - h - w * 0.42, w * 0.12, w * 0.3, fill='#8a8fa8', stroke=INK, stroke_width=1.8)]
    for i in range(4):
        items.append(ellipse(x + w * 0.26 + i * 6, y - h - w * 0.5 - i * 12, 6 + i * 2, 5 + i * 1.5,
                             fill='#ffffff', fill_opacity=0.6 - i * 0.12))
    items.append(rect(x - w * 0.45, y - h, w * 0.9, h, fill='#b06a34', stroke=INK, stroke_width=2.2))
    for i in range(1, 4):
        items.append(path('M%s,%s H%s' % (f(x - w * 0.45), f(y - h * i / 4.0), f(x + w * 0.45)), stroke=INK,
                          stroke_width=1.2, stroke_opacity=0.5))
    items.append(path('M%s,%s L%s,%s L%s,%s Z' % (f(x - w * 0.58), f(y - h + 2), f(x), f(y - h - w * 0.45),
                                                f(x + w * 0.58), f(y - h + 2)),
                      fill='#e8503a', stroke=INK, stroke_width=2.4, stroke_linejoin='round'))
    items.append(rect(x - w * 0.1, y - h * 0.62, w * 0.2, h * 0.62, rx=2, fill='#7a4a24', stroke=INK, stroke_width=1.8))
    items.append(rect(x + w * 0.18, y - h * 0.7, w * 0.18, h * 0.3, rx=2, fill='#ffe27a', stroke=INK, stroke_width=1.6))
    return items


def rock(s, x, y, w, col='#a89ab8'):
    d = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
        f(x - w * 0.5), f(y), f(x - w * 0.5), f(y - w * 0.5), f(x - w * 0.05), f(y - w * 0.55),
        f(x + w * 0.45), f(y - w * 0.5), f(x + w * 0.5), f(y), f(x), f(y + w * 0.08), f(x - w * 0.5), f(y))
    return [ellipse(x, y + 2, w * 0.55, w * 0.12, fill='#000000', fill_opacity=0.18),
            path(d, fill=s.lin([(0, light(col, 0.25)), (1, dark(col, 0.2))]), stroke=INK, stroke_width=2,
                 stroke_linejoin='round'),
            ellipse(x - w * 0.15, y - w * 0.35, w * 0.14, w * 0.06, fill='#ffffff', fill_opacity=0.4)]


def summit_flag(s, x, y):
    return [rect(x - 2, y - 62, 4, 62, fill='#7a4a24', stroke=INK, stroke_width=1.4),
            path('M%s,%s L%s,%s L%s,%s Z' % (f(x + 2), f(y - 62), f(x + 40), f(y - 50), f(x + 2), f(y - 38)),
                 fill='#ff4f7a', stroke=INK, stroke_width=2, stroke_linejoin='round'),
            circle(x + 15, y - 50, 4.5, fill='#ffd23a', stroke=INK, stroke_width=1.2)]


@image('fondo_mapa1')
def img_fondo_mapa1(s, k, info):
    W, H = 512, 910
    s.add(sky(s, W, 200, '#4fb8ff', '#bfefff'))
    s.add(cloud(s, 20, 10, 110, 46, 0.9, False), cloud(s, 380, 30, 120, 50, 0.9, False))
    s.add(path(hill(-100, 320, 260, 120, 0.5), fill='#9fe06a'), path(hill(220, 640, 260, 140, 0.45), fill='#8fd85a'))
    s.add(rect(0, 180, W, H - 180, fill=s.lin([(0, '#8fdc50'), (1, '#5cb83a')])))
    rnd = random.Random(21)
    for i in range(40):
        x, y = rnd.uniform(0, W), rnd.uniform(200, H)
        s.add(ellipse(x, y, rnd.uniform(14, 30), rnd.uniform(6, 10), fill='#ffffff', fill_opacity=0.08))
    (cx, cy), _ = widest_clearing(1, 300, 600)
    s.add(road(s, 1, '#f3d9a0', '#c89a5a'))
    s.add(pond(s, cx, cy + 10, 46, 18))
    big = clear_spots(1, rnd, 5, 34, taken=[(cx, cy)], tall=50, keep_off=[(cx, cy, 70)])
    small = clear_spots(1, rnd, 26, 12, taken=big, keep_off=[(cx, cy, 60)])
    for (x, y) in small:
        v = rnd.random()
        if v < 0.6:
            s.add(flower(x, y, rnd.uniform(6, 8.5), rnd.choice(['#ff8fc7', '#ffffff', '#ffe45c', '#ff6a6a', '#b57bff'])))
        else:
            s.add(bush(s, x, y + 8, 30, '#4fae2a', '#ff4a6a' if v > 0.85 else None))
    for i, (x, y) in enumerate(big):
        s.add(windmill(s, x, y + 30, 90) if i == 2 else tree(s, x, y + 30, 80, '#5cbf3a', '#ff4a4a', rnd))
    s.add(map_title(s, 1, 'SUNNY MEADOW', '#4fae2a'))


@image('fondo_mapa2')
def img_fondo_mapa2(s, k, info):
    W, H = 512, 910
    s.add(sky(s, W, 200, '#6ac8ff', '#e0f6ff'))
    s.add(cloud(s, 300, 14, 120, 50, 0.9, False))
    s.add(rect(0, 150, W, H - 150, fill=s.lin([(0, '#e8d86a'), (1, '#b8c83a')])))
    # furrowed fields in rows behind everything
    for i in range(13):
        y = 170 + i * 58
        s.add(rect(0, y, W, 26, fill='#ffffff' if i % 2 else '#7a9a2a', fill_opacity=0.1))
    rnd = random.Random(22)
    (cx, cy), _ = widest_clearing(2, 330, 640, 120, 400)
    s.add(road(s, 2, '#f7e3b0', '#c8945a', dash='#ffffff'))
    s.add(great_tree(s, cx, cy + 58, 150))
    spots = clear_spots(2, rnd, 16, 24, tall=40, keep_off=[(cx, cy, 95)])
    for (x, y) in spots:
        v = rnd.random()
        if v < 0.7:
            s.add(tree(s, x, y + 28, 64, '#5cbf3a', ['#ff4a4a', '#ffa21a', '#ffd21f'][int(v * 10) % 3], rnd))
        else:
            s.add(bush(s, x, y + 10, 30, '#6cb83a', '#ffa21a'))
    s.add(map_title(s, 2, 'FRUIT ORCHARD', '#ff8a1a'))


@image('fondo_mapa3')
def img_fondo_mapa3(s, k, info):
    W, H = 512, 910
    s.add(sky(s, W, 220, '#48a8e8', '#b0e4ff'))
    s.add(rect(0, 150, W, H - 150, fill=s.lin([(0, '#3f8a3a'), (1, '#1f5a2a')])))
    rnd = random.Random(23)
    for i in range(9):
        s.add(pine(s, 10 + i * 62 + rnd.uniform(-8, 8), 200 + rnd.uniform(-10, 10), 110 + rnd.uniform(-15, 15), '#2f8f4a'))
    for i in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(220, H)
        s.add(circle(x, y, rnd.uniform(10, 26), fill='#0f3a1a', fill_opacity=0.18))
    s.add(road(s, 3, '#e8cf98', '#a8784a'))
    (cx, cy), _ = widest_clearing(3, 400, 700)
    s.add(cabin(s, cx, cy + 26, 70))
    spots = clear_spots(3, rnd, 30, 16, tall=50, keep_off=[(cx, cy, 60)])
    for (x, y) in spots:
        v = rnd.random()
        if v < 0.35:
            s.add(pine(s, x, y + 36, rnd.uniform(70, 95)))
        elif v < 0.6:
            s.add(mushroom(x, y + 10, rnd.uniform(10, 14), rnd.choice(['#ff4a5a', '#ff9a1f', '#b57bff'])))
        elif v < 0.85:
            s.add(bush(s, x, y + 14, 34, '#3f9a3a', '#3d6ef0'))
        else:
            s.add(raspberry(s, x, y, 10))
    s.add(map_title(s, 3, 'BERRY FOREST', '#2f9a5a'))


@image('fondo_mapa4')
def img_fondo_mapa4(s, k, info):
    W, H = 512, 910
    s.add(sky(s, W, 330, '#ff8a5a', '#ffe0a0'))
    s.add(circle(400, 200, 56, fill=s.rad([(0, '#fffbe0'), (0.6, '#ffe45c'), (1, '#ffb300', 0.6)])))
    s.add(sun_rays(s, 400, 200, 14, 400, '#ffffff', 0.12))
    s.add(cloud(s, 30, 150, 120, 44, 0.7, False))
    # the peaks behind, snow on their tops
    for (x0, x1, top, c) in ((-120, 240, 130, '#9a6ad8'), (200, 640, 150, '#8a5ac8'), (40, 470, 175, '#b07ae0')):
        peak = (x0 + x1) / 2.0
        s.add(path('M%s,380 L%s,%s L%s,380 Z' % (f(x0), f(peak), f(top), f(x1)), fill=c, stroke=INK,
                   stroke_width=2.5, stroke_linejoin='round'))
        s.add(path('M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z' % (
            f(peak - 30), f(top + 42), f(peak), f(top), f(peak + 30), f(top + 42), f(peak + 10), f(top + 34),
            f(peak - 8), f(top + 46)), fill='#ffffff', stroke=INK, stroke_width=2, stroke_linejoin='round'))
    # rocky slopes, greener toward the foot
    s.add(rect(0, 330, W, H - 330, fill=s.lin([(0, '#c8a0b8'), (0.35, '#c8a86a'), (1, '#7aa83a')])))
    s.add(path(hill(-100, 620, 360, 300, 0.5), fill='#d4b0c0'))
    s.add(road(s, 4, '#fbe2b8', '#c8845a'))
    end = road_line(4)[-1]
    s.add(summit_flag(s, end[0], end[1] + 6))
    rnd = random.Random(24)
    spots = clear_spots(4, rnd, 26, 14, top=300, tall=40)
    for (x, y) in spots:
        v = rnd.random()
        if y < 420 or v < 0.4:
            s.add(rock(s, x, y + 10, rnd.uniform(18, 30)))
        elif v < 0.65:
            s.add(pine(s, x, y + 34, rnd.uniform(60, 80), '#3f8a5a'))
        elif v < 0.85:
            s.add(flower(x, y, rnd.uniform(6, 8), rnd.choice(['#ff8fc7', '#ffe45c', '#ffffff', '#b57bff'])))
        else:
            s.add(bush(s, x, y + 12, 30, '#6cb83a', '#ff9a1f'))
    s.add(map_title(s, 4, 'SUNSET PEAKS', '#e8502a'))


MAP_BUTTON_COLS = ['#4fcf3a', '#ff9a1f', '#b05ae8', '#ff4f7a']


def level_world(n):
    return 0 if n < 25 else 1 if n < 46 else 2 if n < 71 else 3


@image('boton_nivel')
def img_boton_nivel(s, k, info):
    n = k + 1
    col = MAP_BUTTON_COLS[level_world(n)]
    s.add(circle(32, 34, 29, fill='#000000', fill_opacity=0.3))
    s.add(circle(32, 32, 29, fill='#ffffff', stroke=INK, stroke_width=2.6))
    s.add(circle(32, 32, 24, fill=s.rad([(0, light(col, 0.5)), (0.6, col), (1, dark(col, 0.2))], 45, 30, 75),
                 stroke=INK, stroke_width=1.8))
    s.add(ellipse(32, 18, 14, 6, fill='#ffffff', fill_opacity=0.35))
    s.add(lettering(s, str(n), 32, 28, 19, fill='#ffffff', fill2='#fff3d0', ow=2.6, weight=2.7, max_w=40))


@image('candado')
def img_candado(s, k, info):
    # A padlock hung on the lower right of a locked level's button, which the game draws
    # greyed beneath it, so the level's number still reads.
    x, y = 47, 47  # the middle of the lock's body
    s.add(ellipse(x, y + 11, 13, 3.5, fill='#000000', fill_opacity=0.25))
    shackle = 'M%s,%s V%s A7,7 0 0 1 %s,%s V%s' % (f(x - 7), f(y - 2), f(y - 8), f(x + 7), f(y - 8), f(y - 2))
    s.add(path(shackle, fill='none', stroke=INK, stroke_width=7))
    s.add(path(shackle, fill='none', stroke='#c8cce0', stroke_width=3.6))
    s.add(path(rrect_path(x - 11, y - 5, 22, 17, 4), fill=s.lin([(0, '#ffe27a'), (1, '#e8a21a')]), stroke=INK,
               stroke_width=2.4))
    s.add(circle(x, y + 2, 2.6, fill=INK), rect(x - 1.1, y + 2, 2.2, 5.5, rx=1, fill=INK))
    s.add(rect(x - 8.5, y - 3, 17, 2.4, rx=1.2, fill='#ffffff', fill_opacity=0.5))


@image('estrellas')
def img_estrellas(s, k, info):
    got = k + 1
    s.add(path(rrect_path(4, 8, 64, 22, 11), fill='#000000', fill_opacity=0.25))
    for i, (x, y, r) in enumerate(((15, 18, 11), (36, 14, 13), (57, 18, 11))):
        if i < got:
            s.add(big_star(s, x, y, r, 0, 2.0))
        else:
            s.add(empty_marker_star(x, y, r))


def empty_marker_star(x, y, r):
    # a star still to earn: a pale fill inside a cream rim, so it reads on the darkest map (the forest)
    d = star_path(x, y, r, r * 0.52, 5, -90, r * 0.12)
    return [path(d, fill='none', stroke=INK, stroke_width=3.6, stroke_opacity=0.7, stroke_linejoin='round'),
            path(d, fill='#fff6d8', fill_opacity=0.45, stroke='#fff3c0', stroke_width=1.6, stroke_linejoin='round')]


@image('flecha_mapa')
def img_flecha_mapa(s, k, info):
    p = [(15, 2), (33, 2), (33, 26), (45, 26), (24, 58), (3, 26), (15, 26)]
    d = rounded_poly_path(p, 4)
    s.add(path(d, fill='#000000', fill_opacity=0.25, transform='translate(0 2)'))
    s.add(path(d, fill=s.lin([(0, '#ff8a9a'), (1, '#e8243e')]), stroke=INK, stroke_width=3, stroke_linejoin='round'))
    s.add(rect(18, 6, 4, 18, rx=2, fill='#ffffff', fill_opacity=0.5))


@image('cara_flecha')
def img_cara_flecha(s, k, info):
    rot = [-6, 0, 6, 0][k]
    sy = [1.0, 0.96, 1.0, 1.03][k]
    items = [circle(0, 0, 24, fill=s.rad([(0, '#fff6b0'), (0.6, '#ffd23a'), (1, '#f0a01a')], 40, 35, 70), stroke=INK,
                    stroke_width=3),
             ellipse(-9, -12, 6, 3.5, fill='#ffffff', fill_opacity=0.55, transform=None),
             face(0, 1, 1.35, 'grin')]
    s.add(soft_shadow(28, 53, 16, 2.5))
    s.add(g(items, transform='translate(28 28) rotate(%s) scale(1 %s)' % (f(rot), f(sy))))

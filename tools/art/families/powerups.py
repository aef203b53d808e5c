"""Power-ups on the board and the sweeps and blasts they fire."""
import math
import random

from ..geometry import rounded_poly_path, sparkle_path, star_path
from ..palette import INK
from ..parts import shine, soft_shadow
from ..registry import image
from ..svg import circle, ellipse, f, g, path, rect


def glow(s, cx, cy, r, col, op=0.8):
    return circle(cx, cy, r, fill=s.rad([(0, col, op), (0.5, col, op * 0.55), (1, col, 0)]))


def double_arrow(cx, cy, length, thick, vertical=False):
    L, t, hw, hl = length / 2.0, thick / 2.0, thick * 1.25, thick * 1.35
    p = [(-L, 0), (-L + hl, -hw), (-L + hl, -t), (L - hl, -t), (L - hl, -hw), (L, 0), (L - hl, hw),
         (L - hl, t), (-L + hl, t), (-L + hl, hw)]
    if vertical:
        p = [(y, x) for (x, y) in p]
    return rounded_poly_path([(cx + x, cy + y) for (x, y) in p], thick * 0.22)


def line_orb(s, k, vertical):
    p = 0.5 + 0.5 * math.sin(2 * math.pi * k / 8)
    if vertical:
        c_hi, c_mid, c_lo = '#ffe0ff', '#e060ff', '#7a1fc0'
    else:
        c_hi, c_mid, c_lo = '#e0fbff', '#35cfff', '#1760c8'
    items = [glow(s, 32, 32, 27 + 4 * p, c_mid, 0.55 + 0.35 * p)]
    # rays
    for i in range(8):
        a = i * 45 + k * 5.625
        r0, r1 = 21, 28 + 3 * p
        x0, y0 = 32 + r0 * math.cos(math.radians(a)), 32 + r0 * math.sin(math.radians(a))
        x1, y1 = 32 + r1 * math.cos(math.radians(a)), 32 + r1 * math.sin(math.radians(a))
        items.append(path('M%s,%s L%s,%s' % (f(x0), f(y0), f(x1), f(y1)), stroke='#ffffff', stroke_width=2,
                          stroke_linecap='round', stroke_opacity=0.35 + 0.4 * p))
    r = 19 + 1.2 * p
    items.append(circle(32, 32, r, fill=s.rad([(0, '#ffffff'), (0.35, c_hi), (0.75, c_mid), (1, c_lo)], 40, 35, 70),
                        stroke=INK, stroke_width=2.6))
    a = double_arrow(32, 32, 30, 6.5, vertical)
    items.append(path(a, fill='#000000', fill_opacity=0.2, transform='translate(0 1.8)'))
    items.append(path(a, fill='#ffffff', stroke=INK, stroke_width=2.2, stroke_linejoin='round'))
    items.append(shine(24, 22.5, 4, 2.4, -35, 0.8))
    items.append(path(sparkle_path(48 - 4 * p, 14 + 2 * p, 3 + 3 * p), fill='#ffffff'))
    return items


@image('powerup_horizontal')
def img_pu_h(s, k, info):
    s.add(line_orb(s, k, False))


@image('powerup_vertical')
def img_pu_v(s, k, info):
    s.add(line_orb(s, k, True))


@image('powerup_bomba')
def img_pu_bomb(s, k, info):
    p = 0.5 + 0.5 * math.sin(2 * math.pi * k / 8)
    s.add(glow(s, 30, 38, 27, '#ff5a3a', 0.25 + 0.3 * p))
    s.add(soft_shadow(30, 59, 16, 3))
    s.add(circle(30, 38, 19.5, fill=s.rad([(0, '#7a86b8'), (0.45, '#3a3f66'), (1, '#171a30')], 35, 30, 70),
                 stroke=INK, stroke_width=2.6))
    s.add(shine(22.5, 30, 4.5, 6.5, 35, 0.55))
    s.add(circle(21, 40, 1.6, fill='#ffffff', fill_opacity=0.35))
    # cap
    s.add(g(rect(-6, -5, 12, 9, rx=2, fill=s.lin([(0, '#c7cbe0'), (1, '#7a7f9e')], 0, 0, 100, 0), stroke=INK,
                 stroke_width=2.2), transform='translate(42 22) rotate(40)'))
    fuse = 'M45,18 Q49,11 54,11'
    s.add(path(fuse, fill='none', stroke=INK, stroke_width=5, stroke_linecap='round'))
    s.add(path(fuse, fill='none', stroke='#e8c48a', stroke_width=2.6, stroke_linecap='round'))
    # the spark
    sx, sy = 55, 10
    rnd = random.Random(100 + k)
    s.add(glow(s, sx, sy, 10 + 2 * p, '#ffd23a', 0.9))
    s.add(path(star_path(sx, sy, 6.5 + 2.5 * p, 2.8, 6, k * 17), fill='#ffb21a'))
    s.add(path(sparkle_path(sx, sy, 6 + 2 * (1 - p)), fill='#fffbe0', transform=None))
    for i in range(3):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(5, 9)
        x, y = sx + d * math.cos(a), sy + d * math.sin(a)
        if 0 < x < 63 and 0 < y < 63:
            s.add(circle(x, y, rnd.uniform(0.8, 1.6), fill='#fff2a0'))


def bolt_path(cx, cy, h):
    u = h / 10.0
    p = [(1.5, -5), (-3, 0.6), (-0.2, 0.6), (-1.5, 5), (3, -0.9), (0.2, -0.9)]
    return rounded_poly_path([(cx + x * u, cy + y * u) for (x, y) in p], u * 0.25)


def zigzag(rnd, x0, y0, x1, y1, n, amp):
    pts_ = [(x0, y0)]
    for i in range(1, n):
        t = i / float(n)
        x = x0 + (x1 - x0) * t
        y = y0 + (y1 - y0) * t
        dx, dy = y1 - y0, -(x1 - x0)
        L = math.hypot(dx, dy) or 1
        o = rnd.uniform(-amp, amp)
        pts_.append((x + dx / L * o, y + dy / L * o))
    pts_.append((x1, y1))
    return 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in pts_)


@image('powerup_rayo')
def img_pu_rayo(s, k, info):
    p = 0.5 + 0.5 * math.sin(2 * math.pi * k / 8)
    rnd = random.Random(300 + k)
    s.add(glow(s, 32, 32, 28 + 3 * p, '#ffe23a', 0.45 + 0.35 * p))
    for i in range(3):
        a = math.radians(k * 45 + i * 120 + rnd.uniform(-15, 15))
        x0, y0 = 32 + 16 * math.cos(a), 32 + 16 * math.sin(a)
        x1, y1 = 32 + 30 * math.cos(a + 0.3), 32 + 30 * math.sin(a + 0.3)
        z = zigzag(rnd, x0, y0, x1, y1, 4, 3)
        s.add(path(z, fill='none', stroke='#fff8c0', stroke_width=2.2, stroke_linecap='round', stroke_linejoin='round'))
    s.add(circle(32, 32, 19.5 + p, fill=s.rad([(0, '#d9a6ff'), (0.5, '#8a3df0'), (1, '#3c1480')], 40, 35, 70),
                 stroke=INK, stroke_width=2.6))
    b = bolt_path(32, 32.5, 27)
    s.add(path(b, fill='#000000', fill_opacity=0.25, transform='translate(0.5 1.8)'))
    s.add(path(b, fill=s.lin([(0, '#ffffff'), (0.4, '#fff27a'), (1, '#ffb300')]), stroke=INK, stroke_width=2.2,
               stroke_linejoin='round'))
    s.add(shine(23.5, 23, 3.6, 2.2, -35, 0.7))


def streak(s, k, vertical):
    items = []
    ph = k / 4.0
    items.append(ellipse(32, 32, 33, 13, fill=s.rad([(0, '#ffffff', 0.95), (0.45, '#7fe8ff', 0.75),
                                                     (1, '#35a8ff', 0)])))
    items.append(ellipse(32, 32, 30, 5.5, fill=s.rad([(0, '#ffffff'), (0.7, '#dffaff', 0.9), (1, '#ffffff', 0)])))
    items.append(ellipse(32, 32, 11, 8, fill='#ffffff'))
    rnd = random.Random(50 + k)
    for i in range(5):
        x = 4 + ((i * 13 + ph * 13) % 56)
        y = 32 + rnd.uniform(-9, 9)
        items.append(path(sparkle_path(x, y, rnd.uniform(2, 4)), fill='#ffffff', fill_opacity=0.9))
    return g(items, transform='rotate(90 32 32)' if vertical else None)


@image('power_horizontal')
def img_p_h(s, k, info):
    s.add(streak(s, k, False))


@image('power_vertical')
def img_p_v(s, k, info):
    s.add(streak(s, k, True))


@image('power_bomba')
def img_p_bomba(s, k, info):
    c = 96
    s.add(circle(c, c, 95, fill=s.rad([(0, '#fff3a0', 0.9), (0.6, '#ff9a1f', 0.6), (1, '#ff5a00', 0)])))
    s.add(path(star_path(c, c, 92, 58, 12, -90, 6), fill='#ff7a1a', stroke='#c7330a', stroke_width=3,
               stroke_linejoin='round'))
    s.add(path(star_path(c, c, 74, 44, 12, -75, 5), fill='#ffb21a'))
    s.add(path(star_path(c, c, 54, 32, 10, -90, 4), fill='#ffe45c'))
    s.add(circle(c, c, 28, fill=s.rad([(0, '#ffffff'), (0.7, '#fffbe0'), (1, '#fff3a0')])))
    for (x, y, r) in ((40, 44, 8), (150, 52, 6), (156, 140, 9), (44, 146, 7), (96, 18, 5), (174, 96, 5), (18, 100, 6)):
        s.add(path(sparkle_path(x, y, r * 1.6), fill='#ffffff', fill_opacity=0.9))

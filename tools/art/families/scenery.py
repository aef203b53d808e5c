"""Scenery shared by the backgrounds (sky, clouds, hills, trees, flowers) and the
level background with its garden characters."""
import math
import random

from ..geometry import rrect_path
from ..palette import dark, INK, INK_SOFT, light
from ..parts import leaf, shine, stem
from ..registry import image
from ..svg import circle, ellipse, f, g, path, poly, rect
from .fruit import FRUITS


def cloud_path(x, y, w, h):
    """A fluffy cloud in the box (x, y, w, h)."""
    bumps = [(0.25, 0.62, 0.3), (0.45, 0.42, 0.4), (0.68, 0.45, 0.36), (0.85, 0.66, 0.28)]
    d = []
    for (bx, by, br) in bumps:
        r = br * h
        cx, cy = x + bx * w, y + by * h
        d.append('M%s,%s A%s,%s 0 1 1 %s,%s A%s,%s 0 1 1 %s,%s Z' % (
            f(cx - r), f(cy), f(r), f(r), f(cx + r), f(cy), f(r), f(r), f(cx - r), f(cy)))
    d.append(rrect_path(x + 0.06 * w, y + 0.5 * h, w * 0.88, h * 0.48, h * 0.24))
    return ' '.join(d)


def cloud(s, x, y, w, h, op=1.0, outline=True):
    body = cloud_path(x, y, w, h)
    items = []
    if outline:
        items.append(path(body, fill='none', stroke=INK, stroke_width=max(3, h * 0.06), stroke_linejoin='round',
                          opacity=op))
    items.append(path(body, fill='#ffffff', opacity=op))
    items.append(ellipse(x + 0.52 * w, y + 0.8 * h, 0.36 * w, 0.1 * h, fill='#d6ecff', opacity=op))
    items.append(ellipse(x + 0.38 * w, y + 0.3 * h, 0.08 * w, 0.07 * h, fill='#ffffff', opacity=op))
    return items


def hill(x0, x1, base, top, bulge=0.5):
    """A hill from x0 to x1 standing on `base`, peaking at `top`."""
    m = x0 + (x1 - x0) * bulge
    return ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' %
            (f(x0), f(base), f(x0 + (m - x0) * 0.4), f(top), f(m - (m - x0) * 0.3), f(top), f(m), f(top),
             f(m + (x1 - m) * 0.3), f(top), f(x1 - (x1 - m) * 0.4), f(top), f(x1), f(base)))


def flower(cx, cy, r, col, centre='#ffd23a'):
    items = []
    for i in range(5):
        a = math.radians(i * 72 - 90)
        items.append(circle(cx + r * math.cos(a), cy + r * math.sin(a), r * 0.75, fill=col, stroke=INK,
                            stroke_width=1.4))
    items.append(circle(cx, cy, r * 0.6, fill=centre, stroke=INK, stroke_width=1.4))
    return items


def tuft(x, y, h, col='#4fae2a'):
    p = [(-0.6, 0), (-0.8, -0.9), (-0.25, -0.45), (0, -1.1), (0.25, -0.45), (0.8, -0.9), (0.6, 0)]
    d = 'M%s,%s' % (f(x + p[0][0] * h), f(y))
    for i in range(1, len(p)):
        (ax, ay), (bx, by) = p[i - 1], p[i]
        d += ' Q%s,%s %s,%s' % (f(x + (ax + bx) / 2 * h), f(y + max(ay, by) * h * 0.5), f(x + bx * h), f(y + by * h))
    return path(d + ' Z', fill=col, stroke=INK, stroke_width=1.6, stroke_linejoin='round')


def sky(s, w, h, top='#6cc8ff', bottom='#d8f4ff'):
    return rect(0, 0, w, h, fill=s.lin([(0, top), (1, bottom)]))


def sun_rays(s, cx, cy, n, r, col='#ffffff', op=0.18, rot=0):
    items = []
    for i in range(n):
        a0 = math.radians(rot + i * 360.0 / n)
        a1 = math.radians(rot + (i + 0.5) * 360.0 / n)
        items.append(poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                           (cx + r * math.cos(a1), cy + r * math.sin(a1))], fill=col, fill_opacity=op))
    return items


def tree(s, x, y, h, crown='#5cbf3a', fruit_col=None, rnd=None):
    """A round-crowned tree standing at (x, y)."""
    items = [path('M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(x - h * 0.07), f(y), f(x - h * 0.045), f(y - h * 0.5),
                                                       f(x + h * 0.045), f(y - h * 0.5), f(x + h * 0.07), f(y)),
                  fill='#9a5f2e', stroke=INK, stroke_width=2, stroke_linejoin='round')]
    cr = h * 0.34
    cy = y - h * 0.62
    blobs = [(-0.55, 0.15, 0.62), (0.55, 0.15, 0.62), (0, -0.35, 0.75), (0, 0.2, 0.7)]
    fill = s.rad([(0, light(crown, 0.35)), (1, dark(crown, 0.2))], 40, 30, 75)
    for (bx, by, br) in blobs:
        items.append(circle(x + bx * cr, cy + by * cr, br * cr, fill='none', stroke=INK, stroke_width=4))
    for (bx, by, br) in blobs:
        items.append(circle(x + bx * cr, cy + by * cr, br * cr, fill=fill))
    items.append(ellipse(x - cr * 0.3, cy - cr * 0.55, cr * 0.35, cr * 0.2, fill='#ffffff', fill_opacity=0.25))
    if fruit_col:
        rnd = rnd or random.Random(int(x * 7 + y))
        for i in range(5):
            a = rnd.uniform(0, 2 * math.pi)
            d = rnd.uniform(0.2, 0.8) * cr
            items.append(circle(x + d * math.cos(a), cy + d * math.sin(a) * 0.8, max(2.5, h * 0.045),
                                fill=fruit_col, stroke=INK, stroke_width=1.2))
    return items


def pine(s, x, y, h, col='#2f8f4a'):
    items = [rect(x - h * 0.05, y - h * 0.2, h * 0.1, h * 0.2, fill='#7a4a24', stroke=INK, stroke_width=1.6)]
    for i, (w, top) in enumerate(((0.42, 0.55), (0.34, 0.78), (0.25, 1.0))):
        base = y - h * (0.15 + i * 0.22)
        d = 'M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (
            f(x - h * w), f(base), f(x), f(base + h * 0.06), f(x + h * w), f(base), f(x + h * 0.03), f(y - h * top),
            f(x), f(y - h * top - h * 0.03), f(x - h * 0.03), f(y - h * top))
        items.append(path(d, fill=s.lin([(0, light(col, 0.25)), (1, dark(col, 0.2))], 0, 0, 100, 0), stroke=INK,
                          stroke_width=1.8, stroke_linejoin='round'))
    return items


def mushroom(x, y, sz, cap='#ff4a5a'):
    return [path('M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (
        f(x - sz * 0.3), f(y), f(x - sz * 0.35), f(y - sz * 0.6), f(x - sz * 0.25), f(y - sz * 0.7),
        f(x + sz * 0.25), f(y - sz * 0.7), f(x + sz * 0.35), f(y - sz * 0.6), f(x + sz * 0.3), f(y)),
        fill='#fff3dc', stroke=INK, stroke_width=1.6),
        path('M%s,%s A%s,%s 0 0 1 %s,%s Q%s,%s %s,%s Z' % (f(x - sz), f(y - sz * 0.6), f(sz), f(sz * 0.9),
                                                         f(x + sz), f(y - sz * 0.6), f(x), f(y - sz * 0.45),
                                                         f(x - sz), f(y - sz * 0.6)),
             fill=cap, stroke=INK, stroke_width=1.8, stroke_linejoin='round'),
        circle(x - sz * 0.4, y - sz * 0.95, sz * 0.14, fill='#ffffff'),
        circle(x + sz * 0.25, y - sz * 1.2, sz * 0.17, fill='#ffffff'),
        circle(x + sz * 0.6, y - sz * 0.8, sz * 0.1, fill='#ffffff')]


def bush(s, x, y, w, col='#4fae2a', berry=None, rnd=None):
    """A round bush standing on (x, y), w wide."""
    blobs = [(-0.3, -0.3, 0.32), (0.3, -0.32, 0.3), (0, -0.5, 0.36)]
    fill = s.rad([(0, light(col, 0.35)), (1, dark(col, 0.2))], 40, 30, 75)
    items = [ellipse(x, y, w * 0.5, w * 0.1, fill='#000000', fill_opacity=0.18)]
    for (bx, by, br) in blobs:
        items.append(circle(x + bx * w, y + by * w, br * w, fill='none', stroke=INK, stroke_width=3.6))
    items.append(path('M%s,%s H%s' % (f(x - w * 0.55), f(y - w * 0.12), f(x + w * 0.55)), stroke=INK,
                      stroke_width=3.6, stroke_linecap='round'))
    for (bx, by, br) in blobs:
        items.append(circle(x + bx * w, y + by * w, br * w, fill=fill))
    items.append(rect(x - w * 0.55, y - w * 0.32, w * 1.1, w * 0.2, rx=w * 0.1, fill=dark(col, 0.12)))
    items.append(ellipse(x - w * 0.12, y - w * 0.68, w * 0.14, w * 0.07, fill='#ffffff', fill_opacity=0.3))
    if berry:
        rnd = rnd or random.Random(int(x * 13 + y))
        for i in range(4):
            items.append(circle(x + rnd.uniform(-0.4, 0.4) * w, y - rnd.uniform(0.25, 0.6) * w, max(2.2, w * 0.06),
                                fill=berry, stroke=INK, stroke_width=1.1))
    return items


# --- the garden characters whose eyes the level places over them

def carrot(s, cx, cy):
    items = []
    for (a, l) in ((-120, 30), (-90, 36), (-60, 30)):
        items += leaf(s, cx, cy - 18, l, 7, a, col='#5cbf3a', ow=2.2)
    body = 'M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % (
        f(cx - 27), f(cy - 14), f(cx - 24), f(cy + 20), f(cx - 8), f(cy + 50), f(cx + 2), f(cy + 60),
        f(cx + 10), f(cy + 48), f(cx + 26), f(cy + 18), f(cx + 27), f(cy - 14))
    top = 'M%s,%s Q%s,%s %s,%s' % (f(cx - 27), f(cy - 14), f(cx), f(cy - 30), f(cx + 27), f(cy - 14))
    items.append(path(body + ' ' + top.replace('M', 'M'), fill=s.lin([(0, '#ffb04a'), (1, '#f06a12')], 0, 0, 100, 0),
                      stroke=INK, stroke_width=2.8, stroke_linejoin='round'))
    items.append(path(top + ' Q%s,%s %s,%s Z' % (f(cx), f(cy - 8), f(cx - 27), f(cy - 14)), fill='#ff9a3a',
                      stroke=INK, stroke_width=2.8, stroke_linejoin='round'))
    for (y, w) in ((14, 9), (26, 7), (38, 5)):
        items.append(path('M%s,%s l%s,%s' % (f(cx + 16 - y * 0.35), f(cy + y), f(-w), f(1.5)), stroke='#c2520e',
                          stroke_width=1.8, stroke_linecap='round'))
    items.append(shine(cx - 14, cy + 4, 3, 9, 10, 0.45))
    return items


def raspberry(s, cx, cy, r):
    items = [circle(cx, cy, r, fill=s.rad([(0, '#ff8aa8'), (0.6, '#e8345e'), (1, '#a8123a')], 40, 35, 70),
                    stroke=INK, stroke_width=2.8)]
    for ring, n in ((0.55, 8), (0.0, 1)):
        for i in range(n):
            a = math.radians(i * 360.0 / n + 20)
            x, y = cx + r * ring * math.cos(a), cy + r * ring * math.sin(a) + r * 0.12
            items.append(circle(x, y, r * 0.22, fill='#ff6a8a', fill_opacity=0.55))
            items.append(circle(x - r * 0.06, y - r * 0.07, r * 0.07, fill='#ffffff', fill_opacity=0.5))
    items.append(shine(cx - r * 0.5, cy - r * 0.45, r * 0.14, r * 0.25, 35, 0.55))
    items += leaf(s, cx, cy - r * 0.9, r * 0.6, r * 0.22, -150, ow=2)
    items += leaf(s, cx, cy - r * 0.9, r * 0.6, r * 0.22, -30, ow=2)
    return items


def eggplant(s, cx, cy):
    body = 'M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % (
        f(cx - 4), f(cy - 30), f(cx + 34), f(cy - 32), f(cx + 32), f(cy + 52), f(cx + 2), f(cy + 56),
        f(cx - 28), f(cy + 58), f(cx - 30), f(cy - 6), f(cx - 4), f(cy - 30))
    items = [path(body, fill=s.rad([(0, '#c89aff'), (0.5, '#7a3fc8'), (1, '#3f1a78')], 35, 30, 75), stroke=INK,
                  stroke_width=2.8),
             shine(cx - 12, cy + 4, 4, 12, 10, 0.4)]
    cap = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
        f(cx - 18), f(cy - 24), f(cx - 6), f(cy - 20), f(cx - 4), f(cy - 14), f(cx + 2), f(cy - 22), f(cx + 8),
        f(cy - 14), f(cx + 12), f(cy - 20), f(cx + 22), f(cy - 22), f(cx + 4), f(cy - 38), f(cx - 18), f(cy - 24))
    items.append(path(cap, fill='#5cbf3a', stroke=INK, stroke_width=2.2, stroke_linejoin='round'))
    items += stem(cx + 3, cy - 33, cx + 7, cy - 40, cx + 3, cy - 38, 4, '#4f9a2a')
    return items


def garden_apple(s, cx, cy, r):
    sc = r / 23.0
    return g(FRUITS[1](s, 0.0), transform='translate(%s %s) scale(%s)' % (f(cx - 32 * sc), f(cy - 36 * sc), f(sc)))


def clock_face(s, cx, cy, r):
    items = [circle(cx, cy + 3, r, fill='#000000', fill_opacity=0.25),
             circle(cx, cy, r, fill=s.lin([(0, '#ff7a8a'), (1, '#d23a5a')]), stroke=INK, stroke_width=3),
             circle(cx, cy, r - 7, fill=s.rad([(0, '#ffffff'), (1, '#ffeacc')], 45, 35, 70), stroke=INK,
                    stroke_width=2.2)]
    for i in range(12):
        a = math.radians(i * 30)
        r0 = r - 12 if i % 3 else r - 16
        items.append(path('M%s,%s L%s,%s' % (f(cx + r0 * math.sin(a)), f(cy - r0 * math.cos(a)),
                                             f(cx + (r - 10) * math.sin(a)), f(cy - (r - 10) * math.cos(a))),
                          stroke=INK_SOFT, stroke_width=3 if i % 3 == 0 else 2, stroke_linecap='round'))
    return items


@image('fondo_nivel')
def img_fondo_nivel(s, k, info):
    W, H = 512, 910
    s.add(sky(s, W, 90, '#5fc0ff', '#bfeaff'))
    s.add(cloud(s, 250, 6, 110, 40, 0.9, False), cloud(s, -30, 20, 120, 44, 0.8, False))
    # the board panel
    s.add(rect(0, 58, W, 652, fill='#2a1d47'))
    for r in range(10):
        for c in range(8):
            col = '#3e2d68' if (r + c) % 2 == 0 else '#352759'
            s.add(rect(c * 64 + 1, 64 + r * 64 + 1, 62, 62, rx=8, fill=col))
    s.add(rect(0, 64, W, 640, fill=s.rad([(0, '#ffffff', 0), (0.7, '#ffffff', 0), (1, '#120a24', 0.45)], 50, 50, 75)))
    # garden under the board
    s.add(rect(0, 700, W, 210, fill=s.lin([(0, '#a6e36a'), (1, '#5cae3a')])))
    s.add(path(hill(-60, 260, 910, 790, 0.5), fill='#7dcf4a'))
    s.add(path(hill(250, 600, 910, 805, 0.4), fill='#6cc23a'))
    for (x, y, h) in ((30, 900, 18), (480, 880, 16), (300, 905, 14), (60, 790, 12), (470, 800, 12)):
        s.add(tuft(x, y, h))
    s.add(flower(26, 860, 7, '#ff8fc7'), flower(490, 905, 6, '#ffffff'), flower(44, 748, 6, '#ffe45c'),
          flower(494, 744, 6, '#ff8fc7'))
    s.add(mushroom(30, 812, 13))
    # the time bar's trough
    s.add(path(rrect_path(246, 836, 256, 32, 16), fill='#000000', fill_opacity=0.25, transform='translate(0 3)'))
    s.add(path(rrect_path(246, 836, 256, 32, 16), fill='#3a2a5a', stroke=INK, stroke_width=3))
    s.add(path(rrect_path(252, 841, 244, 22, 11), fill='#241640'))
    # the clock the hands turn on
    s.add(clock_face(s, 180, 856, 50))
    # the characters whose eyes the level places over them
    s.add(carrot(s, 112, 766))
    s.add(eggplant(s, 333, 738))
    s.add(raspberry(s, 226, 760, 26))
    s.add(garden_apple(s, 423, 766, 28))
    # a little mouth for each
    for (x, y, w) in ((112, 780, 6), (226, 769, 5), (333, 746, 5), (423, 770, 5)):
        s.add(path('M%s,%s Q%s,%s %s,%s' % (f(x - w), f(y), f(x), f(y + w), f(x + w), f(y)), fill='none',
                   stroke=INK, stroke_width=2.2, stroke_linecap='round'))
    # board trim
    s.add(rect(0, 58, W, 7, fill='#ffcf4a', stroke=INK, stroke_width=2))
    s.add(rect(0, 702, W, 7, fill='#ffcf4a', stroke=INK, stroke_width=2))

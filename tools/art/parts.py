"""Small parts that every family draws: shadows, shine, lit bodies, leaves, stems, faces."""
import math

from .palette import dark, INK, light
from .svg import circle, ellipse, f, g, path, tr


def soft_shadow(cx, cy, rx, ry, op=0.22):
    return ellipse(cx, cy, rx, ry, fill='#000000', fill_opacity=op)


def shine(cx, cy, rx, ry, rot=-30, op=0.55):
    return ellipse(0, 0, rx, ry, fill='#ffffff', fill_opacity=op,
                   transform='translate(%s %s) rotate(%s)' % (f(cx), f(cy), f(rot)))


def body_fill(svg, base, bright=0.0, hi=None, lo=None):
    """Radial fill lit from the upper left."""
    if bright:
        base = light(base, bright)
    hi = hi or light(base, 0.45)
    lo = lo or dark(base, 0.28)
    if bright:
        hi, lo = light(hi, bright * 0.5), light(lo, bright)
    return svg.rad([(0, hi), (0.55, base), (1, lo)], cx=36, cy=30, r=75, fx=30, fy=24)


def leaf_path(x, y, length, width, angle):
    """A leaf from (x, y) pointing at `angle` degrees."""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    tip = (x + ux * length, y + uy * length)
    c1 = (x + ux * length * 0.35 + nx * width, y + uy * length * 0.35 + ny * width)
    c2 = (x + ux * length * 0.35 - nx * width, y + uy * length * 0.35 - ny * width)
    return ('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' %
            (f(x), f(y), f(c1[0]), f(c1[1]), f(tip[0]), f(tip[1]), f(c2[0]), f(c2[1]), f(x), f(y)))


def leaf(svg, x, y, length, width, angle, col='#6cc23a', bright=0.0, ow=2.0):
    if bright:
        col = light(col, bright)
    a = math.radians(angle)
    fill = svg.lin([(0, light(col, 0.35)), (1, dark(col, 0.2))], 0, 0, 100, 100)
    vein_end = (x + math.cos(a) * length * 0.75, y + math.sin(a) * length * 0.75)
    return [path(leaf_path(x, y, length, width, angle), fill=fill, stroke=INK, stroke_width=ow,
                 stroke_linejoin='round'),
            path('M%s,%s L%s,%s' % (f(x), f(y), f(vein_end[0]), f(vein_end[1])),
                 stroke=dark(col, 0.3), stroke_width=ow * 0.6, stroke_linecap='round', fill='none')]


def stem(x0, y0, x1, y1, cx, cy, w=3.2, col='#8a5a2b'):
    d = 'M%s,%s Q%s,%s %s,%s' % (f(x0), f(y0), f(cx), f(cy), f(x1), f(y1))
    return [path(d, stroke=INK, stroke_width=w + 2.6, stroke_linecap='round', fill='none'),
            path(d, stroke=col, stroke_width=w, stroke_linecap='round', fill='none')]


def face(cx, cy, sc=1.0, mood='happy', blush=True):
    """Eyes, cheeks and a mouth centred on (cx, cy)."""
    items = []
    for x in (-7, 7):
        items.append(ellipse(x, 0, 2.8, 3.6, fill=INK))
        items.append(circle(x - 0.9, -1.3, 1.1, fill='#ffffff'))
    if blush:
        for x in (-12, 12):
            items.append(ellipse(x, 5, 3.2, 2, fill='#ff6f8f', fill_opacity=0.55))
    if mood == 'happy':
        items.append(path('M-4.5,4.5 Q0,9.5 4.5,4.5', fill='#7a1f3a', stroke=INK, stroke_width=1.8,
                          stroke_linejoin='round'))
    elif mood == 'grin':
        items.append(path('M-6,4 Q0,13 6,4 Z', fill='#7a1f3a', stroke=INK, stroke_width=1.8, stroke_linejoin='round'))
        items.append(path('M-3,8.6 Q0,7 3,8.6 Q0,10.5 -3,8.6 Z', fill='#ff7a8a'))
    elif mood == 'sad':
        items.append(path('M-5,9 Q0,4 5,9', fill='none', stroke=INK, stroke_width=2.2, stroke_linecap='round'))
        items.append(path('M-9,-6 L-4.5,-7.5 M9,-6 L4.5,-7.5', fill='none', stroke=INK, stroke_width=1.8,
                          stroke_linecap='round'))
        items.append(ellipse(-8.5, 5, 1.6, 2.4, fill='#6fc8ff', stroke=INK, stroke_width=0.8))
    return g(items, transform=tr(cx, cy, sc))

"""Signs and buttons of the level's end: passed and failed signs, ribbons,
confetti, next level, map and replay buttons."""
import math
import random

from ..geometry import arc, rounded_poly_path, rrect_path, sparkle_path
from ..lettering import lettering
from ..palette import dark, INK, light
from ..parts import face
from ..registry import image
from ..svg import circle, f, g, path, poly, rect
from .fruit import fruit, FRUITS
from .hud import round_button


def board_sign(s, x, y, w, h, r, rim=('#ffd04a', '#f08a1a'), face=('#fffaf0', '#ffe9c0')):
    return [path(rrect_path(x, y + 6, w, h, r), fill='#000000', fill_opacity=0.28),
            path(rrect_path(x, y, w, h, r), fill=s.lin([(0, rim[0]), (1, rim[1])]), stroke=INK, stroke_width=3.5),
            path(rrect_path(x + 11, y + 11, w - 22, h - 22, r - 9), fill=s.lin([(0, face[0]), (1, face[1])]),
                 stroke=INK, stroke_width=2.4),
            path(rrect_path(x + 5, y + 4, w - 10, 9, 4.5), fill='#ffffff', fill_opacity=0.4)]


def ribbon(s, cx, cy, w, h, col='#ff4f7a', tail=True):
    """A banner ribbon centred on (cx, cy), with folded tails."""
    x0, x1 = cx - w / 2, cx + w / 2
    items = []
    dk = dark(col, 0.3)
    if tail:
        t = h * 0.9
        for sgn in (-1, 1):
            xe = x0 if sgn < 0 else x1
            pts_ = [(xe - sgn * h * 0.2, cy - h * 0.2), (xe + sgn * t, cy - h * 0.2), (xe + sgn * (t - h * 0.35), cy + h * 0.3),
                    (xe + sgn * t, cy + h * 0.8), (xe - sgn * h * 0.2, cy + h * 0.8)]
            items.append(path('M' + ' L'.join('%s,%s' % (f(a), f(b)) for a, b in pts_) + ' Z', fill=dk, stroke=INK,
                              stroke_width=3, stroke_linejoin='round'))
            items.append(poly([(xe, cy + h * 0.5), (xe + sgn * h * 0.01, cy + h * 0.8), (xe - sgn * h * 0.2, cy + h * 0.8)],
                              fill=dark(col, 0.55)))
    body = 'M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (
        f(x0), f(cy - h / 2), f(cx), f(cy - h / 2 - h * 0.25), f(x1), f(cy - h / 2), f(x1), f(cy + h / 2),
        f(cx), f(cy + h / 2 - h * 0.25), f(x0), f(cy + h / 2))
    items.append(path(body, fill=s.lin([(0, light(col, 0.25)), (1, dark(col, 0.1))]), stroke=INK, stroke_width=3.2,
                      stroke_linejoin='round'))
    items.append(path('M%s,%s Q%s,%s %s,%s' % (f(x0 + 8), f(cy - h / 2 + 6), f(cx), f(cy - h / 2 - h * 0.25 + 6),
                                             f(x1 - 8), f(cy - h / 2 + 6)),
                      fill='none', stroke='#ffffff', stroke_opacity=0.45, stroke_width=3, stroke_linecap='round'))
    return items


def confetti(rnd, x0, y0, x1, y1, n, cols=('#ff4f7a', '#ffd23a', '#4fc3ff', '#7ad63a', '#b57bff', '#ff9a1f')):
    items = []
    for i in range(n):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        c = cols[i % len(cols)]
        kind = i % 3
        if kind == 0:
            items.append(rect(-3, -1.6, 6, 3.2, rx=1, fill=c, transform='translate(%s %s) rotate(%s)' %
                              (f(x), f(y), f(rnd.uniform(0, 180)))))
        elif kind == 1:
            items.append(circle(x, y, rnd.uniform(1.6, 2.6), fill=c))
        else:
            items.append(path(sparkle_path(x, y, rnd.uniform(3, 5)), fill=c))
    return items


@image('cartel_superado')
def img_cartel_superado(s, k, info):
    s.add(board_sign(s, 16, 44, 388, 240, 36))
    s.add(confetti(random.Random(5), 40, 110, 380, 260, 26))
    s.add(ribbon(s, 210, 62, 304, 62, '#ff4f7a'))
    s.add(lettering(s, 'LEVEL COMPLETE!', 210, 58, 25, fill='#ffffff', fill2='#fff0c0', ow=3, max_w=284))
    for i, kind in enumerate((1, 3, 7, 5, 2)):
        x = 210 + (i - 2) * 68
        y = 168 + (abs(i - 2) * 8)
        s.add(fruit(s, kind, x - 36, y - 36, 1.12, rot=None))
    s.add(lettering(s, 'GREAT JOB', 210, 248, 20, fill='#ff8a1a', fill2='#f05a1a', ow=2.4))


@image('nivel_superado')
def img_nivel_superado(s, k, info):
    s.add(ribbon(s, 220, 58, 290, 78, '#35b8ff'))
    s.add(lettering(s, 'WELL DONE!', 220, 52, 40, fill='#fffbe0', fill2='#ffd23a', ow=3.6, max_w=270))
    s.add(path(sparkle_path(48, 18, 10), fill='#ffffff'), path(sparkle_path(400, 96, 8), fill='#ffffff'),
          path(sparkle_path(392, 16, 6), fill='#fff3a0'))


def play_icon(cx, cy, sz, col='#ffffff'):
    p = [(cx - sz * 0.45, cy - sz * 0.6), (cx + sz * 0.62, cy), (cx - sz * 0.45, cy + sz * 0.6)]
    return path(rounded_poly_path(p, sz * 0.16), fill=col, stroke=INK, stroke_width=3, stroke_linejoin='round')


@image('next_level')
def img_next_level(s, k, info):
    s.add(round_button(s, 65, 62, 58, '#4fcf3a', 3.6))
    s.add(path(rounded_poly_path([(40, 36), (74, 62), (40, 88)], 6), fill='#000000', fill_opacity=0.2,
               transform='translate(0 3)'))
    s.add(play_icon(57, 62, 44))
    s.add(rect(80, 38, 11, 48, rx=5, fill='#ffffff', stroke=INK, stroke_width=3))


@image('ir_a_mapa')
def img_ir_a_mapa(s, k, info):
    s.add(round_button(s, 55, 53, 49, '#35a8ff', 3.4))
    # a folded map
    panels = [((24, 36), (42, 30), (42, 72), (24, 78)), ((42, 30), (60, 36), (60, 78), (42, 72)),
              ((60, 36), (78, 30), (78, 72), (60, 78))]
    cols = ('#fff3c8', '#ffe09a', '#fff3c8')
    for pnl, c in zip(panels, cols):
        s.add(poly(pnl, fill=c, stroke=INK, stroke_width=2.6, stroke_linejoin='round'))
    s.add(path('M28,66 Q38,54 48,60 Q58,66 66,50', fill='none', stroke='#ff4f5a', stroke_width=2.6,
               stroke_linecap='round', stroke_dasharray=None))
    s.add(path('M70,24 C62,24 60,32 62,37 L70,50 L78,37 C80,32 78,24 70,24 Z', fill='#ff4f5a', stroke=INK,
               stroke_width=2.6, stroke_linejoin='round'))
    s.add(circle(70, 32, 3.4, fill='#ffffff', stroke=INK, stroke_width=1.6))


@image('replay')
def img_replay(s, k, info):
    s.add(round_button(s, 55, 53, 49, '#ff9a1f', 3.4))
    d = arc(55, 56, 22, 22, -40, 250)
    s.add(path(d, fill='none', stroke=INK, stroke_width=14, stroke_linecap='round'))
    s.add(path(d, fill='none', stroke='#ffffff', stroke_width=8, stroke_linecap='round'))
    ex, ey = 55 + 22 * math.cos(math.radians(-40)), 56 + 22 * math.sin(math.radians(-40))
    head = [(ex - 12, ey - 8), (ex + 9, ey - 12), (ex + 5, ey + 10)]
    s.add(path(rounded_poly_path(head, 2.5), fill='#ffffff', stroke=INK, stroke_width=3, stroke_linejoin='round'))


@image('cartel_no_superado')
def img_cartel_no_superado(s, k, info):
    s.add(board_sign(s, 16, 44, 388, 240, 36, rim=('#9fb4e8', '#5a6fb8'), face=('#f4f7ff', '#d8e2fb')))
    s.add(ribbon(s, 210, 62, 304, 62, '#7a5ad8'))
    s.add(lettering(s, 'NO MORE MOVES', 210, 58, 25, fill='#ffffff', fill2='#e6deff', ow=3, max_w=284))
    # a sad apple
    s.add(g(FRUITS[1](s, 0.0), transform='translate(162 104) scale(1.5)'))
    s.add(face(210, 164, 1.5, 'sad'))
    s.add(lettering(s, 'TAP TO CONTINUE', 210, 252, 17, fill='#5a6fb8', fill2='#3f4f98', ow=2.2, shine=False))

"""Board pieces: tiles, gold, baskets, feeders, floors, cages, jelly, walls."""
import math

from ..geometry import rounded_poly_path, rrect_path, sparkle_path, star_path
from ..palette import dark, INK, light
from ..parts import soft_shadow
from ..registry import image
from ..svg import circle, ellipse, f, path, rect
from .fruit import fruit


@image('ficha')
def img_ficha(s, k, info):
    if k in (0, 8, 9, 10):
        return
    if k < 10:
        s.add(fruit(s, k))
        return
    kind = k - 10
    halo = s.rad([(0, '#ffffff', 0.95), (0.45, '#fff3a0', 0.9), (0.78, '#ffc21a', 0.75), (1, '#ff9a00', 0)])
    s.add(circle(32, 33, 32, fill=halo))
    s.add(circle(32, 33, 27, fill='none', stroke='#ffffff', stroke_width=3))
    sc = 1.07
    s.add(fruit(s, kind, 32 - 32 * sc, 34 - 34 * sc, sc, bright=0.1))
    s.add(path(sparkle_path(53, 11, 6), fill='#ffffff'))
    s.add(path(sparkle_path(10, 52, 4.5), fill='#ffffff', fill_opacity=0.9))


def coin(s, cx, cy, r, sq=1.0, back=1, glint=False, emboss='star'):
    """A gold coin seen turned: sq is the face's horizontal squash (0..1)."""
    items = []
    rim_dark = '#b7730c'
    face = s.rad([(0, '#fff6b8'), (0.45, '#ffd23a'), (1, '#e09a12')], cx=35, cy=30, r=70)
    edge = s.lin([(0, '#e9a21a'), (0.5, '#ffd450'), (1, '#a8650a')], 0, 0, 100, 0)
    th = r * 0.22
    side = th * math.sqrt(max(0.0, 1 - sq * sq))
    if sq < 0.12:
        w = max(th * 1.1, 2 * r * sq)
        items.append(rect(cx - w / 2, cy - r, w, 2 * r, rx=w / 2, fill=edge, stroke=INK, stroke_width=2.2))
        items.append(rect(cx - w * 0.15, cy - r * 0.8, w * 0.3, r * 1.6, rx=w * 0.15, fill='#fff3b0', fill_opacity=0.6))
        return items
    if side > 0.3:
        items.append(ellipse(cx + back * side, cy, r * sq, r, fill=rim_dark, stroke=INK, stroke_width=2.2))
        items.append(rect(cx + min(0, back * side), cy - r, abs(side), 2 * r, fill=rim_dark))
    items.append(ellipse(cx, cy, r * sq, r, fill=face, stroke=INK, stroke_width=2.2))
    items.append(ellipse(cx, cy, r * sq * 0.74, r * 0.74, fill='none', stroke=rim_dark, stroke_width=1.6,
                         stroke_opacity=0.7))
    if emboss == 'star':
        st = star_path(0, 0, r * 0.48, r * 0.22, 5, -90, r * 0.05)
        items.append(path(st, fill='#ffe680', stroke=rim_dark, stroke_width=1.3 / max(sq, 0.3), stroke_linejoin='round',
                          transform='translate(%s %s) scale(%s 1)' % (f(cx), f(cy + 0.5), f(sq))))
    items.append(ellipse(cx - r * 0.38 * sq, cy - r * 0.42, r * 0.16 * sq, r * 0.28, fill='#ffffff', fill_opacity=0.6,
                         transform=None))
    if glint:
        items.append(path(sparkle_path(cx + r * 0.55 * sq, cy - r * 0.6, r * 0.5), fill='#ffffff'))
    return items


@image('oro')
def img_oro(s, k, info):
    a = math.radians(k * 22.5)
    sq = abs(math.cos(a))
    back = 1 if k < 4 else -1
    s.add(soft_shadow(32, 57, 15 * max(sq, 0.35), 3))
    s.add(coin(s, 32, 33, 20, sq, back, glint=(k == 0)))
    if k in (1, 7):
        s.add(path(sparkle_path(47, 15, 5), fill='#ffffff', fill_opacity=0.8))


WICKER = '#d9a05b'


def basket(s, full):
    items = []
    body = 'M5,30 L59,30 L53,60 Q52.5,62 50,62 L14,62 Q11.5,62 11,60 Z'
    # handle
    items.append(path('M12,32 C12,4 52,4 52,32', fill='none', stroke=INK, stroke_width=8.5, stroke_linecap='round'))
    items.append(path('M12,32 C12,4 52,4 52,32', fill='none', stroke='#c48443', stroke_width=4.6, stroke_linecap='round'))
    items.append(path('M14,26 C15,9 49,9 50,26', fill='none', stroke='#f0c58a', stroke_width=1.4, stroke_linecap='round',
                      stroke_opacity=0.8))
    # back rim
    items.append(ellipse(32, 30, 28, 6, fill='#7a4a1e', stroke=INK, stroke_width=2.4))
    if full:
        for (x, y, sq) in ((20, 26, 0.9), (44, 25, 0.6), (32, 21, 1.0), (26, 24, 0.35)):
            items += coin(s, x, y, 9, sq, 1, emboss=None)
        items.append(path(sparkle_path(44, 12, 5), fill='#ffffff'))
        items.append(path(sparkle_path(17, 15, 3.5), fill='#fffbd0'))
    fill = s.lin([(0, light(WICKER, 0.25)), (1, dark(WICKER, 0.25))], 0, 0, 0, 100)
    items.append(path(body, fill=fill, stroke=INK, stroke_width=2.6, stroke_linejoin='round'))
    # weave
    for y in (38, 46, 54):
        items.append(path('M%s,%s L%s,%s' % (f(7 + (y - 30) * 0.2), y, f(57 - (y - 30) * 0.2), y),
                          stroke='#9a6228', stroke_width=1.6, stroke_opacity=0.8))
    for i in range(7):
        x0 = 9 + i * 7.7
        x1 = 14 + i * 6
        items.append(path('M%s,33 L%s,61' % (f(x0), f(x1)), stroke='#9a6228', stroke_width=1.2, stroke_opacity=0.55))
    # front rim
    items.append(path('M4,30 Q32,40 60,30', fill='none', stroke=INK, stroke_width=7, stroke_linecap='round'))
    items.append(path('M4,30 Q32,40 60,30', fill='none', stroke='#e8b070', stroke_width=3.6, stroke_linecap='round'))
    return items


@image('cesta')
def img_cesta(s, k, info):
    s.add(basket(s, k == 1))


@image('alimentador')
def img_alimentador(s, k, info):
    pipe = s.lin([(0, '#3f9a3a'), (0.35, '#9be36a'), (0.6, '#6cc23a'), (1, '#2f7a2a')], 0, 0, 100, 0)
    lip = s.lin([(0, '#3f9a3a'), (0.3, '#b4f07a'), (0.6, '#6cc23a'), (1, '#2f7a2a')], 0, 0, 100, 0)
    s.add(rect(15, -4, 34, 44, fill=pipe, stroke=INK, stroke_width=2.6))
    s.add(rect(7, 36, 50, 20, rx=6, fill=lip, stroke=INK, stroke_width=2.6))
    s.add(ellipse(32, 56, 20, 5, fill='#1d3a1a', stroke=INK, stroke_width=2.4))
    s.add(rect(20, 2, 4, 32, rx=2, fill='#ffffff', fill_opacity=0.35))
    s.add(rect(12, 39, 4, 13, rx=2, fill='#ffffff', fill_opacity=0.4))
    s.add(path('M26,14 L32,22 L38,14', fill='none', stroke='#ffffff', stroke_width=3.2, stroke_linecap='round',
               stroke_linejoin='round', stroke_opacity=0.8))


def arrow_shape(cx, cy, size, direction):
    """A chunky arrow; direction -1 = left, +1 = right."""
    L = size
    p = [(-L, 0), (-L * 0.05, -L * 0.8), (-L * 0.05, -L * 0.36), (L, -L * 0.36), (L, L * 0.36),
         (-L * 0.05, L * 0.36), (-L * 0.05, L * 0.8)]
    p = [(cx + x * -direction, cy + y) for (x, y) in p]
    return rounded_poly_path(p, size * 0.12)


def crate(s, direction):
    items = []
    wood = s.lin([(0, '#e0a15a'), (1, '#a9652c')], 0, 0, 0, 100)
    items.append(rect(1.5, 1.5, 61, 61, rx=7, fill=wood, stroke=INK, stroke_width=3))
    for y in (22, 42):
        items.append(path('M4,%d H60' % y, stroke='#7d4620', stroke_width=1.8, stroke_opacity=0.7))
    items.append(rect(5, 5, 54, 54, rx=4, fill='none', stroke='#f3c488', stroke_width=1.6, stroke_opacity=0.7))
    for (x, y) in ((8, 8), (56, 8), (8, 56), (56, 56)):
        items.append(circle(x, y, 2.6, fill='#d7d9e0', stroke=INK, stroke_width=1.3))
    a = arrow_shape(32, 32, 20, direction)
    items.append(path(a, fill='#000000', fill_opacity=0.25, transform='translate(0 2.5)'))
    items.append(path(a, fill=s.lin([(0, '#fff7a8'), (1, '#ffc21f')]), stroke=INK, stroke_width=2.6,
                      stroke_linejoin='round'))
    return items


@image('suelo_empuja_izquierda')
def img_suelo_ei(s, k, info):
    s.add(crate(s, -1))


@image('suelo_empuja_derecha')
def img_suelo_ed(s, k, info):
    s.add(crate(s, +1))


def clay_block(s, direction, cracked):
    items = []
    clay = s.lin([(0, '#f2a27a'), (1, '#c4603a')], 0, 0, 0, 100)
    items.append(rect(1.5, 1.5, 61, 61, rx=7, fill=clay, stroke=INK, stroke_width=3))
    mort = '#8f3e22'
    for y in (17, 32, 47):
        items.append(path('M3,%d H61' % y, stroke=mort, stroke_width=1.6, stroke_opacity=0.55))
    for (x, y0, y1) in ((22, 3, 17), (44, 3, 17), (12, 17, 32), (33, 17, 32), (54, 17, 32), (22, 32, 47),
                        (44, 32, 47), (12, 47, 61), (33, 47, 61), (54, 47, 61)):
        items.append(path('M%d,%d V%d' % (x, y0, y1), stroke=mort, stroke_width=1.6, stroke_opacity=0.55))
    items.append(rect(5, 4, 54, 4, rx=2, fill='#ffffff', fill_opacity=0.25))
    a = arrow_shape(32, 32, 19, direction)
    items.append(path(a, fill='#000000', fill_opacity=0.25, transform='translate(0 2.5)'))
    items.append(path(a, fill=s.lin([(0, '#ffffff'), (1, '#ffe0c8')]), stroke=INK, stroke_width=2.6,
                      stroke_linejoin='round'))
    if cracked:
        c = 'M6,9 L15,19 L12,27 L22,34 M15,19 L24,16 M58,52 L48,44 L51,36 L42,30 M48,44 L40,49 M30,60 L34,52 L30,46'
        items.append(path(c, fill='none', stroke=INK, stroke_width=2.6, stroke_linecap='round', stroke_linejoin='round'))
        items.append(path(c, fill='none', stroke='#ffd9c0', stroke_width=0.9, stroke_linecap='round',
                          stroke_linejoin='round', transform='translate(0.8 0.8)', stroke_opacity=0.8))
    return items


@image('suelo_destruible_izquierda')
def img_suelo_di(s, k, info):
    s.add(clay_block(s, -1, k == 1))


@image('suelo_destruible_derecha')
def img_suelo_dd(s, k, info):
    s.add(clay_block(s, +1, k == 1))


@image('jaula1')
def img_jaula1(s, k, info):
    steel = s.lin([(0, '#f4f6fb'), (0.5, '#a7afc2'), (1, '#6d7590')], 0, 0, 100, 0)
    steel_h = s.lin([(0, '#f4f6fb'), (0.5, '#a7afc2'), (1, '#6d7590')], 0, 0, 0, 100)
    for x in (17, 32, 47):
        s.add(rect(x - 3, 3, 6, 58, rx=3, fill=steel, stroke=INK, stroke_width=1.8))
    s.add(path(rrect_path(3, 3, 58, 58, 9), fill='none', stroke=INK, stroke_width=8.5))
    s.add(path(rrect_path(3, 3, 58, 58, 9), fill='none', stroke='#a7afc2', stroke_width=5))
    s.add(path(rrect_path(3, 3, 58, 58, 9), fill='none', stroke='#eef1f8', stroke_width=1.5,
               transform='translate(-0.6 -0.6)', stroke_opacity=0.8))
    s.add(rect(3, 29, 58, 6, rx=3, fill=steel_h, stroke=INK, stroke_width=1.8))
    for x in (17, 32, 47):
        for y in (32,):
            s.add(circle(x, y, 2.8, fill='#dfe3ee', stroke=INK, stroke_width=1.4))


@image('jaula2')
def img_jaula2(s, k, info):
    gold = '#f0b429'
    for d in ('M6,24 L24,6 M6,44 L44,6 M12,58 L58,12 M32,58 L58,32',
              'M40,6 L58,24 M20,6 L58,44 M6,12 L52,58 M6,32 L32,58'):
        s.add(path(d, fill='none', stroke=INK, stroke_width=6.4, stroke_linecap='round'))
        s.add(path(d, fill='none', stroke=gold, stroke_width=3.4, stroke_linecap='round'))
        s.add(path(d, fill='none', stroke='#fff1b0', stroke_width=1.1, stroke_linecap='round',
                   transform='translate(-0.5 -0.7)', stroke_opacity=0.8))
    s.add(path(rrect_path(3.5, 3.5, 57, 57, 12), fill='none', stroke=INK, stroke_width=8))
    s.add(path(rrect_path(3.5, 3.5, 57, 57, 12), fill='none', stroke='#d98f1c', stroke_width=4.6))
    s.add(path(rrect_path(3.5, 3.5, 57, 57, 12), fill='none', stroke='#ffe08a', stroke_width=1.4,
               transform='translate(-0.6 -0.6)'))
    for (x, y) in ((4, 4), (60, 4), (4, 60), (60, 60)):
        s.add(circle(x, y, 4.2, fill='#ffd95a', stroke=INK, stroke_width=1.8))


@image('gelatina')
def img_gelatina(s, k, info):
    fill = s.rad([(0, '#ff9ad6', 0.35), (0.6, '#ff7cc6', 0.5), (1, '#f0489e', 0.85)], 50, 50, 72)
    s.add(path(rrect_path(2, 2, 60, 60, 13), fill=fill, stroke='#c22a7c', stroke_width=2.6))
    s.add(path('M8,40 L8,16 Q8,8 16,8 L40,8', fill='none', stroke='#ffffff', stroke_width=3.2,
               stroke_linecap='round', stroke_opacity=0.75))
    s.add(path('M56,30 L56,48 Q56,56 48,56 L30,56', fill='none', stroke='#b01a6a', stroke_width=2.2,
               stroke_linecap='round', stroke_opacity=0.45))
    s.add(circle(50, 11, 2.4, fill='#ffffff', fill_opacity=0.8))
    s.add(circle(54.5, 16.5, 1.4, fill='#ffffff', fill_opacity=0.7))
    s.add(circle(11, 52, 1.8, fill='#ffffff', fill_opacity=0.6))


@image('muro')
def img_muro(s, k, info):
    s.add(rect(0, 0, 64, 64, fill='#3c3550'))
    stone = s.lin([(0, '#c3bfd6'), (1, '#8c87a6')], 0, 0, 0, 100)
    bricks = [(1, 1, 30, 30, 'a'), (33, 1, 30, 30, 'a'), (-2, 33, 17, 30, 'l'), (17, 33, 30, 30, 'a'),
              (49, 33, 17, 30, 'r')]
    for (x, y, w, h, kind) in bricks:
        s.add(rect(x, y, w, h, rx=5, fill=stone, stroke=INK, stroke_width=1.8))
        s.add(rect(x + 3, y + 2.5, w - 6, 3, rx=1.5, fill='#ffffff', fill_opacity=0.3))
        s.add(rect(x + 3, y + h - 5, w - 6, 3, rx=1.5, fill='#4a4466', fill_opacity=0.25))
    for (x, y, r) in ((10, 14, 2.2), (45, 20, 1.6), (27, 46, 2), (56, 50, 1.5), (7, 50, 1.4)):
        s.add(circle(x, y, r, fill='#6f6a8c', fill_opacity=0.6))
    # a little moss
    s.add(path('M4,3 Q9,0 14,3 Q18,1 22,4', fill='none', stroke='#7cc04a', stroke_width=2.6,
               stroke_linecap='round', stroke_opacity=0.9))


@image('puntero')
def img_puntero(s, k, info):
    s.add(circle(4, 4, 3.2, fill='#ffffff', stroke=INK, stroke_width=1.2))

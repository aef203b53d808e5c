"""The four world maps: backgrounds, level buttons, locks, stars, arrows."""
import random

from ..geometry import rounded_poly_path, rrect_path
from ..lettering import lettering
from ..palette import dark, INK, light
from ..parts import face, soft_shadow
from ..registry import image
from ..svg import circle, ellipse, f, g, path, rect
from .hud import big_star
from .scenery import bush, cloud, flower, hill, mushroom, pine, raspberry, sky, sun_rays, tree
from .signs import ribbon


MAP_ROWS = 5
MAP_COLS = 7


def map_positions():
    """Centres of the 35 level buttons of a map, first level at the bottom left."""
    out = []
    for r in range(MAP_ROWS):
        y = 800 - r * 145
        for c in range(MAP_COLS):
            cc = c if r % 2 == 0 else MAP_COLS - 1 - c
            out.append((70 + cc * 62, y))
    return out


def map_road(s, col='#f3d9a0', edge='#c89a5a'):
    p = map_positions()
    d = 'M%s,%s' % (f(p[0][0] - 60), f(p[0][1]))
    for r in range(MAP_ROWS):
        a = p[r * MAP_COLS]
        b = p[r * MAP_COLS + MAP_COLS - 1]
        d += ' L%s,%s' % (f(b[0]), f(b[1]))
        if r < MAP_ROWS - 1:
            nxt = p[(r + 1) * MAP_COLS]
            sgn = 1 if r % 2 == 0 else -1
            d += ' C%s,%s %s,%s %s,%s' % (f(b[0] + sgn * 60), f(b[1]), f(nxt[0] + sgn * 60), f(nxt[1]), f(nxt[0]),
                                          f(nxt[1]))
    last = p[-1]
    d += ' L%s,%s' % (f(last[0] + (60 if MAP_ROWS % 2 == 0 else -60) * -1), f(last[1]))
    return [path(d, fill='none', stroke=INK, stroke_width=44, stroke_linecap='round', stroke_linejoin='round',
                 stroke_opacity=0.35),
            path(d, fill='none', stroke=edge, stroke_width=40, stroke_linecap='round', stroke_linejoin='round'),
            path(d, fill='none', stroke=col, stroke_width=32, stroke_linecap='round', stroke_linejoin='round'),
            path(d, fill='none', stroke='#ffffff', stroke_width=3, stroke_opacity=0.35, stroke_linecap='round',
                 transform='translate(0 -8)')]


def map_decor(s, rnd, kinds):
    """Bushes and flowers in the gaps between the rows of the road and inside its turns."""
    items = []
    for r in range(MAP_ROWS - 1):
        y = 800 - r * 145 - 66
        # inside the turn
        tx = 470 if r % 2 == 0 else 42
        items.append(kinds['turn'](tx, y + 14))
        # along the gap
        xs = [100, 180, 260, 340, 420] if r % 2 == 0 else [92, 172, 252, 332, 412]
        for x in xs:
            if rnd.random() < 0.75:
                items.append(kinds['gap'](x + rnd.uniform(-22, 22), y + rnd.uniform(-6, 14)))
    return items


def map_title(s, n, name, col):
    return [ribbon(s, 256, 64, 300, 56, col),
            lettering(s, 'WORLD %d' % n, 256, 58, 26, fill='#ffffff', fill2='#fff3c8', ow=3),
            lettering(s, name, 256, 114, 20, fill='#ffffff', fill2=light(col, 0.6), outline=dark(col, 0.5), ow=2.6)]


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
    # a pond
    s.add(ellipse(430, 170, 60, 22, fill='#4fb8ff', stroke=INK, stroke_width=2.5),
          ellipse(420, 165, 30, 8, fill='#ffffff', fill_opacity=0.4))
    for i in range(7):
        s.add(rect(0, 250 + i * 100, W, 50, fill='#ffffff', fill_opacity=0.05))
    s.add(map_road(s))
    fl = lambda x, y: flower(x, y, rnd.uniform(6, 8.5), rnd.choice(['#ff8fc7', '#ffffff', '#ffe45c', '#ff6a6a', '#b57bff']))
    s.add(map_decor(s, rnd, {'turn': lambda x, y: bush(s, x, y, 46, '#4fae2a', '#ff4a6a'),
                             'gap': lambda x, y: fl(x, y) if rnd.random() < 0.6 else bush(s, x, y + 8, 30)}))
    for (x, y) in ((18, 870), (494, 640), (20, 430), (494, 300)):
        s.add(tree(s, x, y + 20, 80, '#5cbf3a', '#ff4a4a', rnd))
    s.add(map_title(s, 1, 'SUNNY MEADOW', '#4fae2a'))


@image('fondo_mapa2')
def img_fondo_mapa2(s, k, info):
    W, H = 512, 910
    s.add(sky(s, W, 200, '#6ac8ff', '#e0f6ff'))
    s.add(cloud(s, 300, 14, 120, 50, 0.9, False))
    s.add(rect(0, 150, W, H - 150, fill=s.lin([(0, '#b8e46a'), (1, '#7cc23a')])))
    # rows of orchard trees in the back and fences between the rows of the road
    rnd = random.Random(22)
    for i in range(7):
        s.add(tree(s, 20 + i * 78, 196, 70, '#4fae3a', ['#ff4a4a', '#ffa21a', '#ffd21f'][i % 3], rnd))
    for r in range(MAP_ROWS - 1):
        y = 800 - r * 145 - 66
        s.add(path('M40,%s H470' % f(y), stroke='#a8652c', stroke_width=4, stroke_linecap='round'))
        s.add(path('M40,%s H470' % f(y - 12), stroke='#a8652c', stroke_width=4, stroke_linecap='round'))
        for x in range(46, 471, 54):
            s.add(rect(x - 3.5, y - 24, 7, 30, rx=2, fill='#d99a5a', stroke=INK, stroke_width=1.6))
    s.add(map_road(s, '#f7e3b0', '#c8945a'))
    s.add(map_decor(s, rnd, {'turn': lambda x, y: tree(s, x, y + 18, 66, '#5cbf3a', '#ff4a4a', rnd),
                             'gap': lambda x, y: None}))
    for (x, y) in ((20, 880), (492, 880), (492, 420), (18, 560)):
        s.add(tree(s, x, y, 86, '#5cbf3a', '#ffa21a', rnd))
    s.add(map_title(s, 2, 'FRUIT ORCHARD', '#ff8a1a'))


@image('fondo_mapa3')
def img_fondo_mapa3(s, k, info):
    W, H = 512, 910
    s.add(sky(s, W, 220, '#48a8e8', '#b0e4ff'))
    s.add(rect(0, 150, W, H - 150, fill=s.lin([(0, '#4f9a3a'), (1, '#2f7a34')])))
    rnd = random.Random(23)
    for i in range(9):
        s.add(pine(s, 10 + i * 62 + rnd.uniform(-8, 8), 210 + rnd.uniform(-10, 10), 110 + rnd.uniform(-15, 15), '#2f8f4a'))
    for i in range(50):
        x, y = rnd.uniform(0, W), rnd.uniform(220, H)
        s.add(circle(x, y, rnd.uniform(10, 26), fill='#1f5a2a', fill_opacity=0.15))
    s.add(map_road(s, '#e8cf98', '#a8784a'))
    def fgap(x, y):
        v = rnd.random()
        if v < 0.45:
            return mushroom(x, y + 10, rnd.uniform(10, 14), rnd.choice(['#ff4a5a', '#ff9a1f', '#b57bff']))
        if v < 0.8:
            return bush(s, x, y + 14, 34, '#3f9a3a', '#3d6ef0')
        return raspberry(s, x, y, 10)
    s.add(map_decor(s, rnd, {'turn': lambda x, y: pine(s, x, y + 30, 80), 'gap': fgap}))
    for (x, y) in ((16, 900), (496, 890), (496, 480), (14, 600), (496, 300)):
        s.add(pine(s, x, y, 100))
    s.add(map_title(s, 3, 'BERRY FOREST', '#2f9a5a'))


@image('fondo_mapa4')
def img_fondo_mapa4(s, k, info):
    W, H = 512, 910
    s.add(sky(s, W, 330, '#ff8a5a', '#ffe0a0'))
    s.add(circle(380, 220, 60, fill=s.rad([(0, '#fffbe0'), (0.6, '#ffe45c'), (1, '#ffb300', 0.6)])))
    s.add(sun_rays(s, 380, 220, 14, 400, '#ffffff', 0.12))
    s.add(cloud(s, 30, 40, 120, 44, 0.7, False), cloud(s, 330, 120, 110, 40, 0.6, False))
    # mountains
    for (x0, x1, top, c) in ((-80, 260, 150, '#9a6ad8'), (160, 560, 180, '#8a5ac8'), (-40, 360, 240, '#b07ae0')):
        peak = (x0 + x1) / 2.0
        s.add(path('M%s,330 L%s,%s L%s,330 Z' % (f(x0), f(peak), f(top), f(x1)), fill=c, stroke=INK,
                   stroke_width=2.5, stroke_linejoin='round'))
        s.add(path('M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z' % (
            f(peak - 28), f(top + 40), f(peak), f(top), f(peak + 28), f(top + 40), f(peak + 10), f(top + 32),
            f(peak - 8), f(top + 44)), fill='#ffffff', stroke=INK, stroke_width=2, stroke_linejoin='round'))
    s.add(rect(0, 300, W, H - 300, fill=s.lin([(0, '#c8a05a'), (0.2, '#9ac84a'), (1, '#5a9a3a')])))
    s.add(path(hill(-100, 620, 330, 280, 0.5), fill='#a8d45a'))
    s.add(map_road(s, '#fbe2b8', '#c8845a'))
    rnd = random.Random(24)
    def sgap(x, y):
        v = rnd.random()
        if v < 0.5:
            return flower(x, y, rnd.uniform(6, 8.5), rnd.choice(['#ff8fc7', '#ffe45c', '#ffffff', '#b57bff']))
        if v < 0.8:
            return bush(s, x, y + 12, 30, '#6cb83a', '#ff9a1f')
        return [ellipse(x, y + 10, 16, 10, fill='#b8a8c8', stroke=INK, stroke_width=2.2),
                ellipse(x - 4, y + 6, 6, 3, fill='#ffffff', fill_opacity=0.4)]
    s.add(map_decor(s, rnd, {'turn': lambda x, y: tree(s, x, y + 18, 66, '#6cc23a', '#ff6a9a', rnd), 'gap': sgap}))
    for (x, y) in ((18, 880), (494, 860), (494, 470), (18, 620)):
        s.add(tree(s, x, y, 80, '#6cc23a', '#ff6a9a', rnd))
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
    s.add(circle(32, 34, 29, fill='#000000', fill_opacity=0.3))
    s.add(circle(32, 32, 29, fill='#e4e6ee', stroke=INK, stroke_width=2.6))
    s.add(circle(32, 32, 24, fill=s.rad([(0, '#d6d9e6'), (1, '#8a8fa8')], 45, 30, 75), stroke=INK, stroke_width=1.8))
    s.add(path('M23,31 V25 A9,9 0 0 1 41,25 V31', fill='none', stroke=INK, stroke_width=8.5))
    s.add(path('M23,31 V25 A9,9 0 0 1 41,25 V31', fill='none', stroke='#c8cce0', stroke_width=4.6))
    s.add(path(rrect_path(18, 29, 28, 22, 5), fill=s.lin([(0, '#ffe27a'), (1, '#e8a21a')]), stroke=INK,
               stroke_width=2.6))
    s.add(circle(32, 38, 3.2, fill=INK), rect(30.6, 38, 2.8, 7, rx=1.2, fill=INK))
    s.add(rect(21, 31.5, 22, 3, rx=1.5, fill='#ffffff', fill_opacity=0.5))


@image('estrellas')
def img_estrellas(s, k, info):
    got = k + 1
    s.add(path(rrect_path(4, 8, 64, 22, 11), fill='#000000', fill_opacity=0.25))
    for i, (x, y, r) in enumerate(((15, 18, 11), (36, 14, 13), (57, 18, 11))):
        s.add(big_star(s, x, y, r, 0, 2.0, empty=(i >= got)))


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

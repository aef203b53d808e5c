"""Help and the final scene: backgrounds, the pointing hand, the go button,
balloons, fireworks, the boss and the explanation panels."""
import math
import random

from ..geometry import rrect_path, sparkle_path, star_path
from ..lettering import lettering
from ..palette import dark, INK, light
from ..parts import face, leaf, shine, soft_shadow
from ..registry import image
from ..svg import circle, ellipse, f, g, path, poly, rect, Svg, tr
from .board import (img_cesta, img_ficha, img_gelatina, img_jaula1, img_muro, img_oro, img_suelo_di,
                    img_suelo_ei)
from .fruit import fruit
from .menu import pill_button, trophy
from .powerups import bolt_path, glow, img_pu_bomb, img_pu_rayo, line_orb
from .scenery import hill, sun_rays
from .signs import confetti, ribbon


@image('fondo_ayuda')
def img_fondo_ayuda(s, k, info):
    W, H = 512, 910
    s.add(rect(0, 0, W, H, fill=s.lin([(0, '#6ac8ff'), (1, '#b8f0c8')])))
    s.add(sun_rays(s, 256, 380, 18, 700, '#ffffff', 0.12, 0))
    s.add(ribbon(s, 256, 70, 300, 62, '#ff4f7a'))
    s.add(lettering(s, 'HOW TO PLAY', 256, 66, 30, fill='#ffffff', fill2='#fff0c0', ow=3.2))
    # a small board
    bx, by = 96, 180
    s.add(path(rrect_path(bx - 12, by - 12, 344, 280, 24), fill='#000000', fill_opacity=0.25, transform='translate(0 5)'))
    s.add(path(rrect_path(bx - 12, by - 12, 344, 280, 24), fill='#ffcf4a', stroke=INK, stroke_width=3))
    s.add(path(rrect_path(bx - 4, by - 4, 328, 264, 18), fill='#2a1d47'))
    grid = [[4, 2, 6, 3, 5], [1, 7, 1, 1, 2], [6, 1, 3, 5, 1], [2, 5, 4, 7, 4]]
    chain = [(0, 1), (1, 2), (2, 1), (3, 1), (4, 2)]
    for r in range(4):
        for c in range(5):
            s.add(rect(bx + c * 64 + 1, by + r * 64 + 1, 62, 62, rx=8, fill='#3e2d68' if (r + c) % 2 == 0 else '#352759'))
    centres = [(bx + 32 + c * 64, by + 32 + r * 64) for (c, r) in chain]
    d = 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in centres)
    s.add(path(d, fill='none', stroke='#ffffff', stroke_width=12, stroke_linecap='round', stroke_linejoin='round',
               stroke_opacity=0.5))
    s.add(path(d, fill='none', stroke='#fff3a0', stroke_width=5, stroke_linecap='round', stroke_linejoin='round'))
    for r in range(4):
        for c in range(5):
            kind = grid[r][c]
            if (c, r) in chain:
                s.add(g(img_ficha_items(s, 10 + kind), transform=tr(bx + c * 64, by + r * 64)))
            else:
                s.add(fruit(s, kind, bx + c * 64, by + r * 64))
    s.add(lettering(s, 'DRAG ACROSS 3 OR MORE', 256, 496, 22, fill='#ffffff', ow=2.6))
    s.add(lettering(s, 'MATCHING FRUITS', 256, 530, 22, fill='#ffffff', ow=2.6))
    s.add(lettering(s, 'IN ANY DIRECTION!', 256, 564, 18, fill='#fff3a0', ow=2.2))
    # power-ups
    s.add(path(rrect_path(36, 604, 440, 150, 26), fill='#ffffff', fill_opacity=0.85, stroke=INK, stroke_width=3))
    s.add(lettering(s, 'LONG CHAINS MAKE POWER-UPS', 256, 628, 16, fill='#b05ae8', fill2='#8a3ad0', ow=2,
                    shine=False))
    for i, lab in enumerate(('4', '5', '6', '7+')):
        x = 92 + i * 110
        if i == 0:
            s.add(g(line_orb(s, 2, False), transform=tr(x - 32, 652)))
        elif i == 1:
            s.add(g(line_orb(s, 2, True), transform=tr(x - 32, 652)))
        elif i == 2:
            s.add(g([glow(s, 30, 38, 27, '#ff5a3a', 0.4), circle(30, 38, 19.5, fill='#2a2f50', stroke=INK, stroke_width=2.6),
                     shine(22.5, 30, 4.5, 6.5, 35, 0.55),
                     path('M45,18 Q49,11 54,11', fill='none', stroke='#e8c48a', stroke_width=3, stroke_linecap='round'),
                     path(star_path(55, 10, 8, 3.4, 6, 0), fill='#ffb21a')], transform=tr(x - 32, 652)))
        else:
            s.add(g([circle(32, 32, 20, fill=s.rad([(0, '#d9a6ff'), (0.5, '#8a3df0'), (1, '#3c1480')], 40, 35, 70),
                            stroke=INK, stroke_width=2.6),
                     path(bolt_path(32, 32.5, 27), fill='#fff27a', stroke=INK, stroke_width=2.2, stroke_linejoin='round')],
                    transform=tr(x - 32, 652)))
        s.add(lettering(s, lab, x, 734, 18, fill='#ff8a1a', fill2='#e8501a', ow=2.2))


@image('ayuda_mano')
def img_ayuda_mano(s, k, info):
    s.add(hand_drawing(s))


def hand_drawing(s):
    items = []
    glove = s.lin([(0, '#ffffff'), (1, '#e4e8f4')], 0, 0, 100, 100)
    hand = ('M14,14 Q14,5 20,5 Q26,5 26,14 L26,38 Q27,33 33,33 Q39,33 39,39 Q41,35 46,35 Q52,35 52,42 '
            'Q54,38 59,39 Q64,40 64,47 L64,66 Q64,86 46,90 L32,90 Q20,88 14,74 L5,56 Q2,49 7,46 Q12,44 15,50 '
            'L14,54 Z')
    items.append(path(hand, fill='#000000', fill_opacity=0.25, transform='translate(4 5)'))
    items.append(path(hand, fill=glove, stroke=INK, stroke_width=3, stroke_linejoin='round'))
    for d in ('M39,39 L39,50', 'M52,42 L52,52', 'M26,38 L26,50'):
        items.append(path(d, fill='none', stroke='#a8aec4', stroke_width=2.2, stroke_linecap='round'))
    items.append(path('M22,86 Q40,96 58,84 L62,92 Q40,104 18,94 Z', fill='#ff4f7a', stroke=INK, stroke_width=2.6,
                      stroke_linejoin='round'))
    items.append(rect(16.5, 9, 3.5, 16, rx=1.7, fill='#ffffff'))
    return items


@image('botongo')
def img_botongo(s, k, info):
    s.add(pill_button(s, 8, 8, 144, 70, '#4fcf3a', 3.6))
    s.add(lettering(s, 'GO!', 80, 41, 34, fill='#ffffff', fill2='#fffbe0', ow=3.4))


def balloon(s, x, y, col, sc=1.0):
    items = [path('M%s,%s Q%s,%s %s,%s' % (f(x), f(y + 30 * sc), f(x - 8 * sc), f(y + 60 * sc), f(x + 2 * sc),
                                           f(y + 90 * sc)), fill='none', stroke=INK, stroke_width=1.6),
             ellipse(x, y, 22 * sc, 27 * sc, fill=s.rad([(0, light(col, 0.5)), (0.6, col), (1, dark(col, 0.25))], 40, 30,
                                                       70), stroke=INK, stroke_width=2.6),
             poly([(x - 4 * sc, y + 30 * sc), (x + 4 * sc, y + 30 * sc), (x, y + 25 * sc)], fill=col, stroke=INK,
                  stroke_width=1.6),
             ellipse(x - 8 * sc, y - 10 * sc, 4 * sc, 8 * sc, fill='#ffffff', fill_opacity=0.5)]
    return items


def firework(cx, cy, r, col):
    items = []
    for i in range(12):
        a = math.radians(i * 30)
        items.append(path('M%s,%s L%s,%s' % (f(cx + r * 0.35 * math.cos(a)), f(cy + r * 0.35 * math.sin(a)),
                                             f(cx + r * math.cos(a)), f(cy + r * math.sin(a))),
                          stroke=col, stroke_width=3.4, stroke_linecap='round'))
        items.append(circle(cx + r * 1.15 * math.cos(a), cy + r * 1.15 * math.sin(a), 2.4, fill=col))
    items.append(path(sparkle_path(cx, cy, r * 0.3), fill='#ffffff'))
    return items


@image('fondo_final')
def img_fondo_final(s, k, info):
    W, H = 512, 910
    s.add(rect(0, 0, W, H, fill=s.lin([(0, '#3a2a8a'), (0.55, '#b05ae8'), (1, '#ff8ac0')])))
    s.add(sun_rays(s, 256, 455, 24, 900, '#ffffff', 0.08, 0))
    for (x, y, r, c) in ((90, 110, 50, '#ffd23a'), (420, 180, 42, '#4fe0ff'), (120, 420, 36, '#ff6a9a'),
                         (400, 520, 46, '#7ae03a'), (250, 60, 30, '#ffffff')):
        s.add(firework(x, y, r, c))
    rnd = random.Random(41)
    s.add(confetti(rnd, 0, 0, W, H, 70))
    for (x, y, c) in ((40, 260, '#ff4a5a'), (470, 330, '#ffd23a'), (60, 600, '#4fb8ff'), (460, 660, '#7ad63a')):
        s.add(balloon(s, x, y, c))
    # a cheering row of fruits
    s.add(path(hill(-100, 620, 910, 800, 0.5), fill='#7ad63a', stroke=INK, stroke_width=3))
    for i, kind in enumerate((1, 2, 3, 4, 5, 6, 7)):
        x = 30 + i * 70
        y = 800 + (i % 2) * 18
        s.add(fruit(s, kind, x - 36, y - 36, 1.1))
        s.add(face(x + 1, y + 4, 1.0, 'grin', blush=True))


@image('texto_final')
def img_texto_final(s, k, info):
    s.add(path(rrect_path(10, 10, 440, 880, 40), fill='#1a0f3a', fill_opacity=0.55, stroke='#ffffff', stroke_width=3,
               stroke_opacity=0.6))
    s.add(trophy(s, 230, 110, 2.6))
    s.add(path(sparkle_path(150, 70, 12), fill='#ffffff'), path(sparkle_path(316, 90, 9), fill='#fff3a0'))
    lines = [('CONGRATULATIONS!', 32, '#ffd23a', 230), ('YOU HAVE FINISHED', 22, '#ffffff', 300),
             ('ALL 100 LEVELS!', 22, '#ffffff', 334), ('EVERY FRUIT IN THE', 20, '#ffe0f0', 420),
             ('KINGDOM IS HAPPY', 20, '#ffe0f0', 452), ('THANKS TO YOU', 20, '#ffe0f0', 484),
             ('THANK YOU', 34, '#7ae0ff', 580), ('FOR PLAYING', 34, '#7ae0ff', 626), ('KIVARO', 46, '#ff8ac0', 700)]
    for (t, h, c, y) in lines:
        s.add(lettering(s, t, 230, y, h, fill=light(c, 0.3), fill2=c, ow=max(2, h * 0.1), max_w=400))
    for i, kind in enumerate((1, 3, 5, 7, 2)):
        s.add(fruit(s, kind, 230 + (i - 2) * 70 - 29, 750, 0.9))
    s.add(lettering(s, 'TAP TO PLAY AGAIN', 230, 850, 20, fill='#ffffff', ow=2.4))


@image('globo')
def img_globo(s, k, info):
    body = rrect_path(8, 8, 344, 170, 44)
    tail = 'M58,170 L30,214 L104,172 Z'
    s.add(path(body, fill='#000000', fill_opacity=0.22, transform='translate(0 6)'),
          path(tail, fill='#000000', fill_opacity=0.22, transform='translate(0 4)'))
    s.add(path(tail, fill='#ffffff', stroke=INK, stroke_width=3.4, stroke_linejoin='round'))
    s.add(path(body, fill=s.lin([(0, '#ffffff'), (1, '#f0f4ff')]), stroke=INK, stroke_width=3.4))
    s.add(path('M54,174 L100,174', stroke='#ffffff', stroke_width=6))
    s.add(path('M30,40 Q30,20 56,20', fill='none', stroke='#dfe8ff', stroke_width=5, stroke_linecap='round'))
    # Under the balloon, where the explanation leaves room: it is to be tapped (the game
    # draws a pulsing hand, `globo_mano`, at the tab's right end).
    s.add(path(rrect_path(150, 178, 164, 36, 18), fill='#000000', fill_opacity=0.22, transform='translate(0 3)'))
    s.add(path(rrect_path(150, 178, 164, 36, 18), fill=s.lin([(0, '#7ad63a'), (1, '#4fb02a')]), stroke=INK,
               stroke_width=3))
    s.add(lettering(s, 'TAP TO PLAY', 222, 196, 16, fill='#ffffff', ow=2.2, max_w=128))


@image('globo_mano')
def img_globo_mano(s, k, info):
    # The help's hand, smaller, its fingertip on the image's origin.
    s.add(g([hand_drawing(s)], transform='scale(0.5)'))


def clip_ellipse(cx, cy, rx, ry, x0, y0, dx, dy):
    """The chord of the line (x0, y0) + t (dx, dy) inside the ellipse, or None."""
    ax, ay = (x0 - cx) / rx, (y0 - cy) / ry
    bx, by = dx / rx, dy / ry
    A = bx * bx + by * by
    B = 2 * (ax * bx + ay * by)
    C = ax * ax + ay * ay - 1
    D = B * B - 4 * A * C
    if D <= 0:
        return None
    t0 = (-B - math.sqrt(D)) / (2 * A)
    t1 = (-B + math.sqrt(D)) / (2 * A)
    return (x0 + dx * t0, y0 + dy * t0, x0 + dx * t1, y0 + dy * t1)


@image('jefe')
def img_jefe(s, k, info):
    cx, cy, rx, ry = 70, 128, 46, 58
    s.add(soft_shadow(70, 192, 44, 6))
    # the crown of leaves
    for (a, l, w) in ((-150, 40, 10), (-120, 52, 11), (-90, 62, 12), (-60, 52, 11), (-30, 40, 10)):
        s.add(leaf(s, 70, 76, l, w, a, col='#4fae2a', ow=2.6))
    # arms
    for sgn in (-1, 1):
        d = 'M%s,128 Q%s,150 %s,160' % (f(70 + sgn * 42), f(70 + sgn * 62), f(70 + sgn * 58))
        s.add(path(d, fill='none', stroke=INK, stroke_width=9, stroke_linecap='round'))
        s.add(path(d, fill='none', stroke='#f0a830', stroke_width=5, stroke_linecap='round'))
        s.add(circle(70 + sgn * 58, 162, 6.5, fill='#ffffff', stroke=INK, stroke_width=2.4))
    s.add(ellipse(cx, cy, rx, ry, fill=s.rad([(0, '#fff08a'), (0.6, '#ffc23a'), (1, '#e08a1a')], 40, 30, 75), stroke=INK,
                  stroke_width=3.2))
    for c in range(-120, 121, 20):
        for (dx, dy) in ((1, 1), (1, -1)):
            seg = clip_ellipse(cx, cy, rx - 3, ry - 3, cx + c, cy, dx, dy)
            if seg:
                s.add(path('M%s,%s L%s,%s' % tuple(f(v) for v in seg), stroke='#c8781a', stroke_width=1.8,
                           stroke_opacity=0.6))
    s.add(shine(46, 100, 6, 14, 20, 0.45))
    # face: eyes, moustache, smile, bow tie
    for x in (56, 84):
        s.add(ellipse(x, 112, 7, 8.5, fill='#ffffff', stroke=INK, stroke_width=2.4))
        s.add(circle(x + 1, 114, 4, fill=INK), circle(x - 0.5, 112, 1.5, fill='#ffffff'))
        s.add(path('M%s,98 Q%s,94 %s,99' % (f(x - 8), f(x), f(x + 8)), fill='none', stroke=INK, stroke_width=3,
                   stroke_linecap='round'))
    s.add(path('M60,140 Q70,150 80,140', fill='#7a1f3a', stroke=INK, stroke_width=2.2))
    s.add(path('M70,128 Q60,122 50,128 Q44,134 38,128 Q44,142 56,138 Q64,136 70,132 Q76,136 84,138 '
               'Q96,142 102,128 Q96,134 90,128 Q80,122 70,128 Z', fill='#7a4a24', stroke=INK, stroke_width=2.2,
               stroke_linejoin='round'))
    for x in (50, 90):
        s.add(ellipse(x, 132, 5, 3, fill='#ff6f8f', fill_opacity=0.5))
    s.add(path('M70,166 L54,157 L54,175 Z M70,166 L86,157 L86,175 Z', fill='#ff3b5a', stroke=INK, stroke_width=2.4,
               stroke_linejoin='round'))
    s.add(circle(70, 166, 4.5, fill='#ff6a7a', stroke=INK, stroke_width=2.2))


def explain_panel(s, title):
    s.add(path(rrect_path(6, 6, 288, 148, 26), fill='#000000', fill_opacity=0.2, transform='translate(0 4)'))
    s.add(path(rrect_path(6, 6, 288, 148, 26), fill=s.lin([(0, '#fffaf0'), (1, '#ffe9c0')]), stroke=INK, stroke_width=3))
    s.add(lettering(s, title, 150, 30, 17, fill='#ff7a3a', fill2='#e8502a', ow=2.2, max_w=260))


@image('explicacion_1')
def img_explicacion_1(s, k, info):
    explain_panel(s, 'LINK 3 OR MORE!')
    xs = [(60, 96), (150, 80), (240, 96)]
    d = 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in xs)
    s.add(path(d, fill='none', stroke='#ffcf4a', stroke_width=12, stroke_linecap='round', stroke_linejoin='round',
               stroke_opacity=0.7))
    s.add(path(d, fill='none', stroke='#ffffff', stroke_width=4, stroke_linecap='round', stroke_linejoin='round'))
    for (x, y) in xs:
        s.add(g(img_ficha_items(s, 11), transform=tr(x - 32, y - 34)))
    s.add(lettering(s, 'SAME FRUITS, ANY WAY', 150, 138, 13, fill='#a06a3a', fill2='#80502a', ow=1.6, shine=False,
                    shadow=False))


def img_ficha_items(s, frame):
    tmp = Svg(64, 64)
    tmp.defs = s.defs
    tmp.cache = s.cache
    tmp.n = s.n
    img_ficha(tmp, frame, None)
    s.n = tmp.n
    return tmp.body


@image('explicacion_7')
def img_explicacion_7(s, k, info):
    explain_panel(s, 'LONG CHAINS MAKE POWER-UPS')
    for i, lab in enumerate(('4', '5', '6', '7+')):
        x = 48 + i * 68
        if i == 0:
            s.add(g(line_orb(s, 2, False), transform='translate(%s 46) scale(0.85)' % f(x - 27)))
        elif i == 1:
            s.add(g(line_orb(s, 2, True), transform='translate(%s 46) scale(0.85)' % f(x - 27)))
        elif i == 2:
            tmp = Svg(64, 64)
            tmp.defs, tmp.cache, tmp.n = s.defs, s.cache, s.n
            img_pu_bomb(tmp, 2, None)
            s.n = tmp.n
            s.add(g(tmp.body, transform='translate(%s 46) scale(0.85)' % f(x - 27)))
        else:
            tmp = Svg(64, 64)
            tmp.defs, tmp.cache, tmp.n = s.defs, s.cache, s.n
            img_pu_rayo(tmp, 2, None)
            s.n = tmp.n
            s.add(g(tmp.body, transform='translate(%s 46) scale(0.85)' % f(x - 27)))
        s.add(lettering(s, lab, x, 130, 18, fill='#b05ae8', fill2='#8a3ad0', ow=2.2))


def piece(s, draw, frame, x, y, scale=0.8):
    """A board piece's image drawn into a panel, its top-left corner at (x, y)."""
    tmp = Svg(64, 64)
    tmp.defs, tmp.cache, tmp.n = s.defs, s.cache, s.n
    draw(tmp, frame, None)
    s.n = tmp.n
    s.add(g(tmp.body, transform='translate(%s %s) scale(%s)' % (f(x), f(y), f(scale))))


def arrow(s, x0, y0, x1, y1):
    s.add(path('M%s,%s L%s,%s' % (f(x0), f(y0), f(x1), f(y1)), stroke='#ff7a3a', stroke_width=6,
               stroke_linecap='round'))
    a = math.atan2(y1 - y0, x1 - x0)
    pts = [(x1, y1), (x1 - 14 * math.cos(a - 0.5), y1 - 14 * math.sin(a - 0.5)),
           (x1 - 14 * math.cos(a + 0.5), y1 - 14 * math.sin(a + 0.5))]
    s.add(path('M' + ' L'.join('%s,%s' % (f(px), f(py)) for px, py in pts) + ' Z', fill='#ff7a3a'))


def caption(s, text):
    s.add(lettering(s, text, 150, 138, 13, fill='#a06a3a', fill2='#80502a', ow=1.6, shine=False, shadow=False))


@image('explicacion_2')
def img_explicacion_2(s, k, info):
    explain_panel(s, 'LEDGES PUSH FRUIT ASIDE')
    # a ledge over its pocket, which stands on a wall; the fruit beside slides in under it
    piece(s, img_suelo_ei, 0, 100, 38, 0.5)
    s.add(rect(101, 71, 30, 30, fill='none', stroke='#c09060', stroke_width=2, stroke_dasharray='4 3'))
    piece(s, img_muro, 0, 100, 102, 0.5)
    piece(s, img_ficha, 3, 176, 62, 0.6)
    arrow(s, 174, 86, 140, 86)
    caption(s, 'FRUIT SLIDES INTO THE POCKET')


@image('explicacion_3')
def img_explicacion_3(s, k, info):
    explain_panel(s, 'CAGES HOLD FRUIT')
    piece(s, img_ficha, 2, 118, 48, 0.9)
    piece(s, img_jaula1, 0, 118, 48, 0.9)
    arrow(s, 200, 56, 200, 112)
    caption(s, 'CLEAR BELOW TO FREE IT')


@image('explicacion_4')
def img_explicacion_4(s, k, info):
    explain_panel(s, 'BREAKABLE LEDGES')
    piece(s, img_suelo_di, 0, 60, 56)
    s.add(g(line_orb(s, 2, False), transform='translate(176 56) scale(0.8)'))
    arrow(s, 170, 82, 120, 82)
    caption(s, 'A POWER-UP BREAKS THEM')


@image('explicacion_5')
def img_explicacion_5(s, k, info):
    explain_panel(s, 'CLEAR ALL THE JELLY')
    for i in range(3):
        piece(s, img_gelatina, 0, 60 + i * 62, 56)
        piece(s, img_ficha, 4, 66 + i * 62, 60, 0.6)
    caption(s, 'LINK THE FRUIT OVER IT')


@image('explicacion_6')
def img_explicacion_6(s, k, info):
    explain_panel(s, 'BRING GOLD DOWN')
    piece(s, img_oro, 0, 118, 40, 0.7)
    arrow(s, 146, 90, 146, 104)
    piece(s, img_cesta, 0, 114, 96, 0.6)
    caption(s, 'INTO THE BASKETS')

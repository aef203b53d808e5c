"""Title menu: the title, its buttons, the exit and credits signs, clouds, leaves."""
import random

from ..geometry import rrect_path, sparkle_path, star_path
from ..lettering import GLYPHS, lettering, text_width
from ..palette import dark, INK, light
from ..parts import face, leaf
from ..registry import image
from ..svg import circle, f, g, path, rect, tr
from .fruit import fruit, FRUITS
from .hud import round_button
from .scenery import cloud, flower, hill, mushroom, sky, sun_rays, tree, tuft
from .signs import board_sign, play_icon, ribbon


def pill_button(s, x, y, w, h, col, ow=3.4):
    r = h / 2.0
    return [path(rrect_path(x, y + h * 0.08, w, h, r), fill='#000000', fill_opacity=0.28),
            path(rrect_path(x, y, w, h, r), fill=dark(col, 0.3), stroke=INK, stroke_width=ow),
            path(rrect_path(x + 4, y + 3, w - 8, h - 10, r - 4),
                 fill=s.lin([(0, light(col, 0.45)), (0.55, col), (1, dark(col, 0.08))])),
            path(rrect_path(x + r * 0.6, y + 6, w - r * 1.2, h * 0.22, h * 0.11), fill='#ffffff', fill_opacity=0.4)]


def word_colours(s, txt, cols, cx, cy, height, rots=None, ow=None, weight=2.6, gap=0.8):
    """Letters of txt in turn in the given colours, the word centred on (cx, cy)."""
    sc = height / 10.0
    total = text_width(txt, weight, gap) * sc
    x = cx - total / 2
    items = []
    for i, ch in enumerate(txt):
        adv = GLYPHS[ch][0]
        wch = adv * sc
        col = cols[i % len(cols)]
        rot = rots[i] if rots else 0
        items.append(lettering(s, ch, x + wch / 2, cy, height, fill=light(col, 0.35), fill2=col, ow=ow, weight=weight,
                               rot=rot))
        x += wch + (weight + gap) * sc
    return items


@image('titulo')
def img_titulo(s, k, info):
    cols = ['#ff4a4a', '#ffa21a', '#ffd21f', '#6cc23a', '#3d8ef0']
    txt = 'KIVAR'
    h = 72
    sc = h / 10.0
    weight, gap = 2.8, 0.6
    wtxt = text_width(txt, weight, gap) * sc
    orange_d = 86
    total = wtxt + (weight + gap) * sc * 0.4 + orange_d
    x0 = 220 - total / 2
    cy = 82
    s.add(ribbon(s, 220, 168, 240, 36, '#b05ae8'))
    s.add(lettering(s, 'FRUIT PUZZLE', 220, 166, 17, fill='#ffffff', fill2='#ffe6ff', ow=2.2, max_w=210))
    s.add(word_colours(s, txt, cols, x0 + wtxt / 2, cy, h, rots=[-6, 3, -3, 4, -4], ow=5.5, weight=weight, gap=gap))
    # the O is an orange
    ox = x0 + total - orange_d / 2
    osc = 1.9
    s.add(g(FRUITS[2](s, 0.0), transform='translate(%s %s) scale(%s)' % (f(ox - 32 * osc), f(cy + 4 - 35 * osc),
                                                                          f(osc))))
    s.add(face(ox, cy + 10, 1.4, 'grin'))
    s.add(path(sparkle_path(30, 22, 12), fill='#ffffff'), path(sparkle_path(424, 30, 9), fill='#ffffff'),
          path(sparkle_path(408, 160, 7), fill='#fff3a0'))
    s.add(g(FRUITS[7](s, 0.0), transform='translate(40 130) rotate(-15) scale(0.85)'))
    s.add(g(FRUITS[1](s, 0.0), transform='translate(338 132) rotate(12) scale(0.8)'))


@image('btnplay')
def img_btnplay(s, k, info):
    s.add(pill_button(s, 8, 8, 184, 88, '#4fcf3a', 3.8))
    s.add(play_icon(50, 50, 38))
    s.add(lettering(s, 'PLAY', 122, 49, 34, fill='#ffffff', fill2='#fffbe0', ow=3.4))


def trophy(s, cx, cy, sc=1.0):
    gold = s.lin([(0, '#fff3a8'), (0.5, '#ffc83a'), (1, '#e08a0c')], 0, 0, 100, 0)
    items = [path('M-14,-16 Q-26,-16 -24,-6 Q-22,4 -10,4', fill='none', stroke=INK, stroke_width=7),
             path('M14,-16 Q26,-16 24,-6 Q22,4 10,4', fill='none', stroke=INK, stroke_width=7),
             path('M-14,-16 Q-26,-16 -24,-6 Q-22,4 -10,4', fill='none', stroke='#ffc83a', stroke_width=3.4),
             path('M14,-16 Q26,-16 24,-6 Q22,4 10,4', fill='none', stroke='#ffc83a', stroke_width=3.4),
             path('M-17,-20 H17 V-8 Q17,10 0,12 Q-17,10 -17,-8 Z', fill=gold, stroke=INK, stroke_width=2.6,
                  stroke_linejoin='round'),
             rect(-4, 11, 8, 8, fill='#e08a0c', stroke=INK, stroke_width=2.2),
             path(rrect_path(-13, 18, 26, 8, 3), fill=gold, stroke=INK, stroke_width=2.4),
             path(star_path(0, -5, 7, 3.2, 5, -90, 0.6), fill='#fff6c8'),
             rect(-12, -17, 4, 14, rx=2, fill='#ffffff', fill_opacity=0.5)]
    return g(items, transform=tr(cx, cy, sc))


@image('achievements')
def img_achievements(s, k, info):
    s.add(round_button(s, 48, 46, 42, '#b05ae8', 3.2))
    s.add(trophy(s, 48, 46, 1.15))


@image('leaderboards')
def img_leaderboards(s, k, info):
    s.add(round_button(s, 48, 46, 42, '#35a8ff', 3.2))
    for (x, h, c, n) in ((22, 20, '#c8d0e0', '2'), (38, 32, '#ffd23a', '1'), (54, 13, '#f0a060', '3')):
        s.add(rect(x, 66 - h, 16, h, rx=2.5, fill=c, stroke=INK, stroke_width=2.4))
    s.add(rect(18, 64, 56, 5, rx=2.5, fill='#ffffff', stroke=INK, stroke_width=2))
    s.add(path(star_path(46, 24, 8, 3.6, 5, -90, 0.8), fill='#fff3a0', stroke=INK, stroke_width=2,
               stroke_linejoin='round'))


@image('compartir')
def img_compartir(s, k, info):
    s.add(round_button(s, 40, 38, 35, '#ff6a9a', 3))
    pts_ = [(28, 40), (52, 26), (52, 54)]
    s.add(path('M28,40 L52,26 M28,40 L52,54', stroke=INK, stroke_width=7, stroke_linecap='round'))
    s.add(path('M28,40 L52,26 M28,40 L52,54', stroke='#ffffff', stroke_width=3.4, stroke_linecap='round'))
    for (x, y) in pts_:
        s.add(circle(x, y, 7, fill='#ffffff', stroke=INK, stroke_width=2.6))


@image('help')
def img_help(s, k, info):
    s.add(round_button(s, 40, 38, 35, '#ffa21a', 3))
    s.add(lettering(s, '?', 40, 38, 38, fill='#ffffff', fill2='#fff3d0', ow=3.4, weight=3))


@image('cartel_exitgame')
def img_cartel_exitgame(s, k, info):
    s.add(board_sign(s, 8, 8, 384, 240, 34, rim=('#ffd04a', '#f08a1a')))
    s.add(lettering(s, 'EXIT GAME?', 200, 62, 36, fill='#ff7a3a', fill2='#e8402a', ow=3.4))
    s.add(lettering(s, 'SEE YOU SOON!', 200, 112, 16, fill='#a06a3a', fill2='#80502a', ow=1.8, shine=False))


# The sign places YES 20 px higher than NO; each draws its pill so that the two stand level,
# at 22 px below YES's position (the top of YES's image, 2 px below the top of NO's).
EXIT_PILL_TOP = {'exityes': 22, 'exitno': 2}


@image('exityes')
def img_exityes(s, k, info):
    y = EXIT_PILL_TOP['exityes']
    s.add(pill_button(s, 5, y, 110, 58, '#4fcf3a', 3.2))
    s.add(lettering(s, 'YES', 60, y + 27, 26, fill='#ffffff', ow=3))


@image('exitno')
def img_exitno(s, k, info):
    y = EXIT_PILL_TOP['exitno']
    s.add(pill_button(s, 5, y, 110, 58, '#ff4a5a', 3.2))
    s.add(lettering(s, 'NO', 60, y + 27, 26, fill='#ffffff', ow=3))


@image('cartel_creditos')
def img_cartel_creditos(s, k, info):
    s.add(rect(0, 0, 512, 910, fill='#140a24', fill_opacity=0.6))
    s.add(board_sign(s, 46, 150, 420, 600, 40))
    s.add(ribbon(s, 256, 160, 280, 64, '#ff4f7a'))
    s.add(lettering(s, 'CREDITS', 256, 156, 32, fill='#ffffff', fill2='#fff0c0', ow=3.2))
    lines = [('KIVARO', 40, '#ff7a3a', 262), ('A FRUITY PUZZLE GAME', 15, '#a06a3a', 302),
             ('DESIGN, ART AND CODE', 17, '#b05ae8', 372), ('THE KIVARO TEAM', 22, '#5a3a2a', 402),
             ('MUSIC AND SOUND', 17, '#b05ae8', 462), ('THE KIVARO TEAM', 22, '#5a3a2a', 492),
             ('THANK YOU', 26, '#ff4f7a', 566), ('FOR PLAYING!', 26, '#ff4f7a', 600)]
    for (t, h, c, y) in lines:
        s.add(lettering(s, t, 256, y, h, fill=light(c, 0.25), fill2=c, ow=max(1.6, h * 0.1), shine=h > 25,
                        shadow=h > 25))
    for i, kind in enumerate((1, 3, 5, 7, 2)):
        s.add(fruit(s, kind, 256 + (i - 2) * 60 - 24, 648, 0.75))
    s.add(lettering(s, 'TAP TO CLOSE', 256, 800, 20, fill='#ffffff', ow=2.4))


@image('nube1')
def img_nube1(s, k, info):
    s.add(cloud(s, 6, 6, 168, 78, 1.0, True))


@image('nube2')
def img_nube2(s, k, info):
    s.add(cloud(s, 6, 6, 138, 58, 1.0, True))


@image('hoja1')
def img_hoja1(s, k, info):
    sx = [1.0, 0.55, 0.18, 0.55][k]
    rot = [0, 25, 45, 70][k]
    col = '#8ed63a' if k != 2 else '#5aa82a'
    body = leaf(s, -16, 0, 33, 13, 0, col=col, ow=2.2)
    s.add(g(body, transform='translate(20 20) rotate(%s) scale(%s 1)' % (f(rot - 30), f(sx))))


@image('fondo_menu')
def img_fondo_menu(s, k, info):
    W, H = 512, 910
    s.add(sky(s, W, H, '#4fb8ff', '#c8f2ff'))
    s.add(sun_rays(s, 256, 230, 18, 700, '#ffffff', 0.14, 5))
    s.add(circle(256, 230, 120, fill=s.rad([(0, '#fffbe0', 0.9), (0.5, '#fff3a0', 0.4), (1, '#fff3a0', 0)])))
    s.add(cloud(s, 20, 360, 130, 56, 0.85, False), cloud(s, 370, 420, 120, 50, 0.85, False))
    # far hills
    s.add(path(hill(-120, 300, 910, 560, 0.5), fill='#9fe06a'))
    s.add(path(hill(200, 660, 910, 590, 0.45), fill='#8fd85a'))
    rnd = random.Random(11)
    for (x, y, h, c) in ((70, 640, 110, '#ff4a4a'), (450, 660, 100, '#ffa21a'), (160, 600, 70, '#ffd21f'),
                         (360, 615, 80, '#ff6a9a')):
        s.add(tree(s, x, y, h, '#5cbf3a', c, rnd))
    # near meadow
    s.add(path(hill(-200, 720, 910, 700, 0.5), fill=s.lin([(0, '#7ad63a'), (1, '#4fae2a')])))
    for (x, y, h) in ((40, 780, 20), (470, 760, 18), (130, 880, 16), (400, 890, 18), (250, 800, 14)):
        s.add(tuft(x, y, h))
    for (x, y, c) in ((90, 830, '#ff8fc7'), (420, 820, '#ffffff'), (300, 870, '#ffe45c'), (200, 760, '#ff6a6a'),
                      (480, 870, '#b57bff'), (30, 890, '#ffe45c')):
        s.add(flower(x, y, 7, c))
    s.add(mushroom(460, 730, 14), mushroom(60, 720, 11, '#ff9a1f'))
    # a few fruits resting in the grass
    s.add(fruit(s, 3, 200, 840, 0.9, rot=-10), fruit(s, 5, 260, 830, 0.9), fruit(s, 1, 150, 850, 0.8))

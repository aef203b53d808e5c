"""The level HUD: score and level panels, gold counter, trumpet, bar, pointers,
the waving peach, the garden characters' eyes and the result stars."""
import math

from ..geometry import rrect_path, sparkle_path, star_path
from ..lettering import lettering
from ..palette import dark, INK, light
from ..parts import face, leaf, shine, soft_shadow, stem
from ..registry import image
from ..svg import circle, ellipse, f, g, path, rect, tr
from .board import coin


GOLD_PANEL = [(0, '#fff0a8'), (0.45, '#ffd04a'), (1, '#f09a1a')]
INSET = [(0, '#2a163f'), (1, '#4b2a66')]


def inset(s, x, y, w, h, r):
    return [path(rrect_path(x, y, w, h, r), fill=s.lin(INSET), stroke=INK, stroke_width=2.4),
            path('M%s,%s H%s' % (f(x + r), f(y + h - 3), f(x + w - r)), stroke='#ffffff', stroke_opacity=0.12,
                 stroke_width=2, stroke_linecap='round')]


def gold_panel(s, x, y, w, h, r, stops=GOLD_PANEL, ow=3):
    return [path(rrect_path(x, y + 3, w, h, r), fill='#000000', fill_opacity=0.25),
            path(rrect_path(x, y, w, h, r), fill=s.lin(stops), stroke=INK, stroke_width=ow),
            path(rrect_path(x + 4, y + 3.5, w - 8, min(h * 0.38, 16), min(r, h * 0.19)), fill='#ffffff',
                 fill_opacity=0.35)]


def big_star(s, cx, cy, r, rot=0, ow=3.0, empty=False):
    d = star_path(cx, cy, r, r * 0.52, 5, -90 + rot, r * 0.12)
    if empty:
        return [path(d, fill='#000000', fill_opacity=0.22, stroke=INK, stroke_width=ow, stroke_opacity=0.5,
                     stroke_linejoin='round')]
    fill = s.rad([(0, '#fffbe0'), (0.4, '#ffe04a'), (1, '#f39a0c')], 40, 35, 70)
    inner = star_path(cx, cy - r * 0.03, r * 0.62, r * 0.32, 5, -90 + rot, r * 0.07)
    return [path(d, fill='#000000', fill_opacity=0.22, transform='translate(0 %s)' % f(r * 0.08)),
            path(d, fill=fill, stroke=INK, stroke_width=ow, stroke_linejoin='round'),
            path(inner, fill='#fff3a0', fill_opacity=0.55),
            shine(cx - r * 0.28, cy - r * 0.25, r * 0.09, r * 0.2, 30, 0.8)]


# The score panel's window, and under it the track of the points goal: the game fills the
# track as the score grows (`progreso_puntos`) and writes the goal at the window's upper right.
SCORE_WINDOW = (72, 6, 162, 44)
POINTS_TRACK = (74, 53, 158, 7)


@image('score')
def img_score(s, k, info):
    s.add(path(rrect_path(2, -20, 240, 86, 22), fill='#000000', fill_opacity=0.25))
    s.add(path(rrect_path(2, -24, 240, 88, 22), fill=s.lin(GOLD_PANEL), stroke=INK, stroke_width=3))
    s.add(inset(s, *SCORE_WINDOW, 14))
    x, y, w, h = POINTS_TRACK
    s.add(path(rrect_path(x, y, w, h, h / 2.0), fill='#5a3a1a', fill_opacity=0.45, stroke=INK, stroke_width=1.6))
    s.add(circle(38, 30, 24, fill=s.rad([(0, '#ffffff'), (1, '#ffe7a8')]), stroke=INK, stroke_width=2.4))
    s.add(big_star(s, 38, 31, 20, 0, 2.2))


@image('progreso_puntos')
def img_progreso_puntos(s, k, info):
    # The filled part of the points track, drawn scaled to the share of the goal reached;
    # frame 1 once the goal is met.
    w, h = info['w'], info['h']
    stops = [(0, '#ffe27a'), (1, '#ff9a1f')] if k == 0 else [(0, '#c8f57a'), (1, '#4fbf2a')]
    s.add(path(rrect_path(0.5, 0.5, w - 1, h - 1, (h - 1) / 2.0), fill=s.lin(stops, 0, 0, 0, 100)))
    s.add(path(rrect_path(2, 1, w - 4, 1.6, 0.8), fill='#ffffff', fill_opacity=0.6))


def tick_path(cx, cy, r):
    return 'M%s,%s L%s,%s L%s,%s' % (f(cx - r * 0.55), f(cy + r * 0.02), f(cx - r * 0.12), f(cy + r * 0.45),
                                     f(cx + r * 0.6), f(cy - r * 0.45))


@image('tic_objetivo')
def img_tic_objetivo(s, k, info):
    # A goal met: a green badge with a white tick.
    c = info['w'] / 2.0
    r = c - 2
    s.add(circle(c, c + 1.2, r, fill='#000000', fill_opacity=0.25))
    s.add(circle(c, c, r, fill=s.rad([(0, '#b6f06a'), (1, '#3aa82a')], 40, 30, 70), stroke=INK, stroke_width=2))
    s.add(path(tick_path(c, c, r), fill='none', stroke=INK, stroke_width=r * 0.55, stroke_linecap='round',
               stroke_linejoin='round'))
    s.add(path(tick_path(c, c, r), fill='none', stroke='#ffffff', stroke_width=r * 0.28, stroke_linecap='round',
               stroke_linejoin='round'))


@image('cifras')
def img_cifras(s, k, info):
    # Small digits for the goals' numbers (frame n is the digit n, frame 10 a slash).
    ch = '0123456789/'[k]
    s.add(lettering(s, ch, info['w'] / 2.0, info['h'] / 2.0, info['h'] - 6, fill='#ffffff', fill2='#fff0c0', ow=1.8,
                    weight=2.6, shine=False))


@image('gelatina_hud')
def img_gelatina_hud(s, k, info):
    # The jelly goal beside the score: a jelly square and a window for the number left.
    s.add(gold_panel(s, 2, 4, 64, 44, 14))
    s.add(inset(s, 28, 10, 34, 32, 10))
    s.add(path(rrect_path(6, 14, 22, 22, 6), fill='#ff7ab8', fill_opacity=0.85, stroke=INK, stroke_width=2))
    s.add(path(rrect_path(9, 17, 16, 6, 3), fill='#ffffff', fill_opacity=0.55))


@image('marca_estrellas')
def img_marca_estrellas(s, k, info):
    # A mark on the time bar where it stands when a level's time still earns three stars
    # (frame 0) or two (frame 1); frames 2 and 3 are the same marks once that time has passed.
    n = 3 - (k % 2)
    passed = k >= 2
    w = info['w']
    cx = w / 2.0
    col = '#b0a8c0' if passed else '#ffd23a'
    s.add(path('M%s,19 V43' % f(cx), stroke=INK, stroke_width=3.4, stroke_linecap='round', stroke_opacity=0.8))
    s.add(path('M%s,19 V43' % f(cx), stroke='#ffffff', stroke_width=1.4, stroke_linecap='round',
               stroke_opacity=0.5 if passed else 0.9))
    tab_w = 11 * n + 6
    s.add(path(rrect_path(cx - tab_w / 2.0, 2, tab_w, 16, 8), fill='#3a2a5a', fill_opacity=0.85, stroke=INK,
               stroke_width=1.6))
    for i in range(n):
        x = cx + (i - (n - 1) / 2.0) * 11
        s.add(path(star_path(x, 10.5, 5.6, 2.7, 5, -90, 0.6), fill=col, stroke=INK, stroke_width=1.2,
                   stroke_linejoin='round'))


@image('level')
def img_level(s, k, info):
    # Below the time bar's trough: the panel starts under the trough's edge.
    s.add(gold_panel(s, 2, 8, 236, 42, 16))
    s.add(lettering(s, 'LEVEL', 64, 29, 18, fill='#ffffff', fill2='#ffe6f0', ow=2.3, max_w=106))
    s.add(inset(s, 124, 11, 106, 36, 12))


@image('objetivo_oro')
def img_objetivo_oro(s, k, info):
    s.add(gold_panel(s, 12, 6, 105, 38, 16))
    s.add(inset(s, 44, 10, 68, 30, 11))
    s.add(coin(s, 22, 24, 19, 1.0, 1, glint=True))


def trumpet(s, cx, cy, sc=1.0):
    brass = s.lin([(0, '#fff3a8'), (0.5, '#ffc83a'), (1, '#d98a0c')])
    items = [path('M-20,-3 L4,-3 L17,-13 Q19,-14 19,-11 L19,11 Q19,14 17,13 L4,3 L-20,3 Z', fill=brass, stroke=INK,
                  stroke_width=2.2, stroke_linejoin='round'),
             ellipse(18, 0, 3.5, 12.5, fill='#d98a0c', stroke=INK, stroke_width=2),
             rect(-24, -4.5, 6, 9, rx=2, fill=brass, stroke=INK, stroke_width=2),
             path('M-12,-3 Q-10,-11 -4,-11 Q2,-11 4,-3', fill='none', stroke=INK, stroke_width=5),
             path('M-12,-3 Q-10,-11 -4,-11 Q2,-11 4,-3', fill='none', stroke='#ffc83a', stroke_width=2.4)]
    for x in (-9, -4, 1):
        items.append(rect(x - 1.5, -9, 3, 6, rx=1.2, fill='#fff3a8', stroke=INK, stroke_width=1.3))
    items.append(path('M-18,-1 L3,-1', stroke='#ffffff', stroke_width=1.2, stroke_opacity=0.7))
    return g(items, transform=tr(cx, cy, sc))


def round_button(s, cx, cy, r, col, ow=3.0):
    """A glossy round button."""
    return [circle(cx, cy + r * 0.08, r, fill='#000000', fill_opacity=0.28),
            circle(cx, cy, r, fill=dark(col, 0.3), stroke=INK, stroke_width=ow),
            circle(cx, cy - r * 0.06, r * 0.88, fill=s.rad([(0, light(col, 0.55)), (0.6, col), (1, dark(col, 0.12))],
                                                          45, 30, 75)),
            ellipse(cx, cy - r * 0.48, r * 0.6, r * 0.3, fill='#ffffff', fill_opacity=0.35)]


@image('trompeta')
def img_trompeta(s, k, info):
    col = '#4aa8ff' if k == 0 else '#9aa0b8'
    s.add(round_button(s, 32, 31, 28, col))
    s.add(trumpet(s, 32, 33, 1.0))
    if k == 0:
        for i, (x, y) in enumerate(((48, 15), (53, 22))):
            s.add(path('M%s,%s q3,-1 4,-4' % (x, y), fill='none', stroke='#ffffff', stroke_width=2, stroke_linecap='round'))
    else:
        s.add(path('M14,13 L50,49', stroke=INK, stroke_width=9, stroke_linecap='round'))
        s.add(path('M14,13 L50,49', stroke='#ff3b4a', stroke_width=5, stroke_linecap='round'))


@image('barra')
def img_barra(s, k, info):
    fill = s.lin([(0, '#ff7a3a'), (0.35, '#ffd23a'), (1, '#7ad63a')], 0, 0, 100, 0)
    s.add(path(rrect_path(1.5, 1.5, 237, 21, 10.5), fill=fill, stroke=INK, stroke_width=2.4))
    s.add(path(rrect_path(6, 4.5, 228, 6, 3), fill='#ffffff', fill_opacity=0.5))
    s.add(path(rrect_path(6, 15, 228, 4, 2), fill='#000000', fill_opacity=0.12))


def hand_path(cx, base, tip, w):
    return ('M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z' %
            (f(cx - w), f(base), f(cx - w * 0.3), f(tip + 3), f(cx), f(tip - 1), f(cx + w * 0.3), f(tip + 3),
             f(cx + w), f(base)))


@image('flechita')
def img_flechita(s, k, info):
    s.add(path(hand_path(6, 58, 6, 3.6), fill='#e8344a', stroke=INK, stroke_width=1.8, stroke_linejoin='round'))
    s.add(circle(6, 58, 5, fill='#ffd23a', stroke=INK, stroke_width=1.8))


@image('flechita_corta')
def img_flechita_corta(s, k, info):
    s.add(path(hand_path(7, 38, 8, 4.6), fill='#3a2a66', stroke=INK, stroke_width=1.8, stroke_linejoin='round'))
    s.add(circle(7, 38, 5.5, fill='#ffd23a', stroke=INK, stroke_width=1.8))


@image('brillito')
def img_brillito(s, k, info):
    if k >= 20 or k == 0:
        return
    t = k / 20.0
    sc = math.sin(math.pi * t) ** 0.7
    rot = 60 * t
    op = 1.0 if t < 0.7 else max(0.0, (1 - t) / 0.3)
    tw = 0.75 + 0.25 * math.cos(k * 1.7)
    s.add(circle(20, 20, 18 * sc, fill=s.rad([(0, '#ffffff', 0.8), (0.5, '#fff6b0', 0.4), (1, '#ffd23a', 0)]),
                 opacity=op))
    s.add(g([path(sparkle_path(0, 0, 18 * tw, 0.2), fill='#ffffff'),
             path(sparkle_path(0, 0, 9 * tw, 0.3), fill='#fff6b0', transform='rotate(45)')],
            transform='translate(20 20) rotate(%s) scale(%s)' % (f(rot), f(max(sc, 0.05))), opacity=op))
    if 0.3 < t < 0.85:
        s.add(path(sparkle_path(31, 9, 4 * math.sin(math.pi * (t - 0.3) / 0.55)), fill='#ffffff', opacity=op))


@image('fruta1_juego')
def img_fruta1(s, k, info):
    # a cheerful peach waving, kept to the top right of its box: the figure stands at the clock's
    # upper right, so anything lower or further left would cover the clock's face and hands
    s.body.append('<g transform="translate(36 2) scale(0.64)">')
    s.add(soft_shadow(52, 90, 24, 4))
    body = 'M52,28 C64,20 84,30 83,54 C82,76 68,88 52,88 C36,88 22,76 22,56 C21,31 40,20 52,28 Z'
    s.add(path('M27,62 Q14,58 16,46', fill='none', stroke=INK, stroke_width=7, stroke_linecap='round'))
    s.add(path('M27,62 Q14,58 16,46', fill='none', stroke='#ffa96a', stroke_width=3.6, stroke_linecap='round'))
    s.add(circle(16, 44, 4.2, fill='#ffc08a', stroke=INK, stroke_width=2))
    s.add(path(body, fill=s.rad([(0, '#ffe0b0'), (0.5, '#ffa060'), (1, '#f0604a')], 35, 35, 75), stroke=INK,
               stroke_width=3))
    s.add(path('M52,30 Q47,50 52,70', fill='none', stroke='#e0603a', stroke_width=1.8, stroke_opacity=0.5))
    s.add(shine(34, 44, 4, 8, 25, 0.5))
    s.add(stem(52, 29, 55, 17, 52, 22))
    s.add(leaf(s, 55, 20, 18, 6.5, -30))
    s.add(face(55, 55, 1.25, 'grin'))
    s.add(path('M80,66 Q92,70 90,80', fill='none', stroke=INK, stroke_width=7, stroke_linecap='round'))
    s.add(path('M80,66 Q92,70 90,80', fill='none', stroke='#ffa96a', stroke_width=3.6, stroke_linecap='round'))
    s.add(circle(90, 81, 4.2, fill='#ffc08a', stroke=INK, stroke_width=2))
    s.body.append('</g>')


def eye(x, y, rx, ry, style, closed, look=0.0):
    items = []
    if closed:
        items.append(path('M%s,%s Q%s,%s %s,%s' % (f(x - rx), f(y), f(x), f(y + ry * 0.8), f(x + rx), f(y)),
                          fill='none', stroke=INK, stroke_width=3.4, stroke_linecap='round'))
        if style in ('lash', 'sparkle'):
            for dx in (-rx * 0.9, rx * 0.9):
                items.append(path('M%s,%s l%s,%s' % (f(x + dx), f(y), f(dx * 0.35), f(-ry * 0.3)), fill='none',
                                  stroke=INK, stroke_width=2.4, stroke_linecap='round'))
        return items
    items.append(ellipse(x, y, rx, ry, fill='#ffffff', stroke=INK, stroke_width=3))
    px = x + look * rx * 0.35
    pr = rx * 0.62
    items.append(ellipse(px, y + ry * 0.12, pr, ry * 0.66, fill=INK))
    items.append(circle(px - pr * 0.35, y - ry * 0.2, pr * 0.42, fill='#ffffff'))
    items.append(circle(px + pr * 0.35, y + ry * 0.35, pr * 0.18, fill='#ffffff'))
    if style == 'sleepy':
        items.append(path('M%s,%s A%s,%s 0 0 1 %s,%s Z' % (f(x - rx), f(y - ry * 0.05), f(rx), f(ry), f(x + rx),
                                                           f(y - ry * 0.05)),
                          fill='#7a3fb8', stroke=INK, stroke_width=3))
    if style == 'lash':
        for dx in (-rx * 0.95, rx * 0.95):
            items.append(path('M%s,%s l%s,%s' % (f(x + dx * 0.8), f(y - ry * 0.7), f(dx * 0.3), f(-ry * 0.35)),
                              fill='none', stroke=INK, stroke_width=2.4, stroke_linecap='round'))
    if style == 'brow':
        items.append(path('M%s,%s Q%s,%s %s,%s' % (f(x - rx * 0.8), f(y - ry * 1.25), f(x), f(y - ry * 1.6),
                                                   f(x + rx * 0.8), f(y - ry * 1.3)),
                          fill='none', stroke=INK, stroke_width=2.8, stroke_linecap='round'))
    return items


def eyes_image(s, k, style, look=0.0, rx=10, ry=12, gap=13):
    closed = (k == 1)
    s.add(eye(32 - gap, 21, rx, ry, style, closed, look))
    s.add(eye(32 + gap, 21, rx, ry, style, closed, look))


@image('ojos_baya')
def img_ojos_baya(s, k, info):
    eyes_image(s, k, 'round')


@image('ojos_berenjena')
def img_ojos_berenjena(s, k, info):
    eyes_image(s, k, 'sleepy', 0.0, 11, 12, 14)


@image('ojos_manzana')
def img_ojos_manzana(s, k, info):
    eyes_image(s, k, 'lash', 0.0, 10, 13, 13)


@image('ojos_manzana_2')
def img_ojos_manzana_2(s, k, info):
    eyes_image(s, k, 'lash', 0.9, 10, 13, 13)


@image('ojos_zanahoria')
def img_ojos_zanahoria(s, k, info):
    eyes_image(s, k, 'brow', -0.4, 9.5, 11, 12.5)


@image('huecos_estrellas')
def img_huecos_estrellas(s, k, info):
    # Where the three stars of a passed level come to rest, each turned as its star is.
    for (x, y, rot) in ((54, 79, -20), (160, 54, 0), (266, 79, 20)):
        d = star_path(x, y, 46, 46 * 0.52, 5, -90 + rot, 46 * 0.12)
        s.add(path(d, fill='none', stroke=INK, stroke_width=6, stroke_opacity=0.75, stroke_linejoin='round'))
        s.add(path(d, fill='#2a163f', fill_opacity=0.5, stroke='#fff3c0', stroke_width=2.6,
                   stroke_linejoin='round'))


@image('estrella1')
def img_estrella1(s, k, info):
    s.add(big_star(s, 55, 57, 50, 0, 3.5))
    s.add(path(sparkle_path(88, 20, 9), fill='#ffffff'))


@image('estrella2')
def img_estrella2(s, k, info):
    s.add(big_star(s, 55, 57, 50, 0, 3.5))
    s.add(path(sparkle_path(22, 18, 8), fill='#ffffff'))
    s.add(path(sparkle_path(92, 30, 6), fill='#ffffff'))


@image('estrella3')
def img_estrella3(s, k, info):
    s.add(big_star(s, 55, 57, 50, 0, 3.5))
    s.add(path(sparkle_path(20, 30, 8), fill='#ffffff'))

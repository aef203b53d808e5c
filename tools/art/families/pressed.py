"""Pressed looks: what a button shows from the moment a finger lands on it.

A pressed button sinks (drawn a little smaller and lower, its own art unchanged) into the
warm glow of everything that shines for the player, with two white twinkles at its corners.
The look of NAME is NAME_pulsado, of NAME's size and origin; each frame is NAME's frame pressed."""
from ..geometry import sparkle_path
from ..palette import INK
from ..registry import DRAW, image
from ..svg import circle, ellipse, f, g, path

# Buttons drawn in the place of their own image while pressed.
PRESSED = ['btnplay', 'achievements', 'leaderboards', 'compartir', 'help', 'exityes', 'trompeta',
           'botongo', 'next_level', 'ir_a_mapa', 'replay', 'cartel_no_superado', 'globo',
           'tarjeta_10000', 'tarjeta_10000_hielo', 'tarjeta_10000_dinero', 'tarjeta_10000_dinero_hielo',
           'tarjeta_15000', 'tarjeta_15000_hielo', 'tarjeta_15000_dinero', 'tarjeta_15000_dinero_hielo']
SINK = 0.92  # the pressed art's size against its own
DROP = 0.025  # and how far it sinks, of its height


def glow(s, cx, cy, rx, ry):
    halo = s.rad([(0, '#ffffff', 0.9), (0.55, '#fff3a0', 0.85), (0.8, '#ffc21a', 0.6), (1, '#ff9a00', 0)])
    return ellipse(cx, cy, rx, ry, fill=halo)


def twinkles(w, h):
    r = min(14.0, max(4.0, min(w, h) * 0.09))
    return [path(sparkle_path(w - r * 1.3, r * 1.3, r), fill='#ffffff'),
            path(sparkle_path(r * 1.2, h - r * 1.2, r * 0.75), fill='#ffffff', fill_opacity=0.9)]


def pressed_look(name):
    def draw(s, k, info):
        w, h = info['w'], info['h']
        cx, cy = w / 2.0, h / 2.0
        s.add(glow(s, cx, cy, cx, cy))
        start = len(s.body)
        DRAW[name](s, k, info)  # the button as it stands, drawn into this image
        own = s.body[start:]
        del s.body[start:]
        move = 'translate(%s %s) scale(%s) translate(%s %s)' % (f(cx), f(cy + h * DROP), f(SINK), f(-cx), f(-cy))
        s.add(g(own, transform=move))
        s.add(twinkles(w, h))
    return draw


for _name in PRESSED:
    image(_name + '_pulsado')(pressed_look(_name))


@image('boton_nivel_pulsado')
def img_boton_nivel_pulsado(s, k, info):
    # Over a level button drawn smaller: its disc pushed in (a shade along its top edge) in a
    # ring of warm light.
    s.add(circle(32, 32, 29.5, fill='none', stroke='#ffc21a', stroke_width=4, stroke_opacity=0.9))
    s.add(circle(32, 32, 31, fill='none', stroke='#ffffff', stroke_width=1.6, stroke_opacity=0.9))
    s.add(path('M9,30 A23,23 0 0 1 55,30 A26,21 0 0 0 9,30 Z', fill=INK, fill_opacity=0.35))
    s.add(path(sparkle_path(54, 10, 6), fill='#ffffff'), path(sparkle_path(10, 54, 4.5), fill='#ffffff'))

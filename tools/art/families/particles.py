"""Particles: juice drops, stars, leaves and pebbles."""
import math
import random

from ..geometry import star_path
from ..palette import INK
from ..parts import leaf
from ..registry import image
from ..svg import circle, ellipse, f, g, path, poly


@image('particula1')
def img_particula1(s, k, info):
    rot = k * 40
    sc = [1.0, 0.9, 0.8, 0.65][k]
    drop = 'M0,-9 Q7,1 5,5 Q3,9 0,9 Q-3,9 -5,5 Q-7,1 0,-9 Z'
    s.add(g([path(drop, fill=s.lin([(0, '#ffb0c8'), (1, '#ff3f6f')]), stroke=INK, stroke_width=1.6),
             ellipse(-2, 3, 1.4, 2.4, fill='#ffffff', fill_opacity=0.7)],
            transform='translate(12 12) rotate(%s) scale(%s)' % (f(rot), f(sc))))
    s.add(circle(20 - k, 5 + k, 2.2 * sc, fill='#ff6f8f', stroke=INK, stroke_width=1))


@image('particula2')
def img_particula2(s, k, info):
    sc = [1.0, 0.8, 1.0, 0.7][k]
    s.add(g([path(star_path(0, 0, 10, 4.6, 5, -90, 1), fill='#ffe04a', stroke=INK, stroke_width=1.6,
                  stroke_linejoin='round'),
             circle(-2.5, -2.5, 1.6, fill='#ffffff', fill_opacity=0.8)],
            transform='translate(12 12.5) rotate(%s) scale(%s)' % (f(k * 18), f(sc))))


@image('particula3')
def img_particula3(s, k, info):
    sx = [1.0, 0.6, 0.25, 0.6][k]
    s.add(g(leaf(s, -9, 0, 19, 6.5, 0, col='#7ad63a', ow=1.6),
            transform='translate(12 12) rotate(%s) scale(%s 1)' % (f(-30 + k * 30), f(sx))))


@image('particula4')
def img_particula4(s, k, info):
    rnd = random.Random(60 + k)
    for (cx, cy, r) in ((11, 12, 7), (19, 6, 3.4), (5, 19, 2.8)):
        p = []
        n = 5
        for i in range(n):
            a = math.radians(i * 360.0 / n + k * 23 + rnd.uniform(-15, 15))
            rr = r * rnd.uniform(0.75, 1.1)
            p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        s.add(poly(p, fill=s.lin([(0, '#c8b8a8'), (1, '#8a7a6a')]), stroke=INK, stroke_width=1.4,
                   stroke_linejoin='round'))

#!/usr/bin/env python3
"""Draws every image of the game as plain SVG files in data/images/.

Run from anywhere:  python3 tools/make_art.py
It reads data/images/images.txt for the names, frame counts and sizes, and writes
NAME.svg (one frame) or NAME_0.svg .. NAME_{n-1}.svg (several frames).

The SVG is kept to what a small rasteriser handles well: paths, circles, ellipses,
rects, linear and radial gradients (bounding-box gradients use percentages), opacity
and transforms. Lettering is drawn with paths from a small built-in stroke alphabet,
so no font is needed.
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, '..', 'data', 'images'))

INK = '#3a2140'        # the outline colour used everywhere
INK_SOFT = '#5b3a63'


# ----------------------------------------------------------------------------- numbers

def f(v):
    """Short number text."""
    if isinstance(v, str):
        return v
    r = round(v, 2)
    if abs(r - round(r)) < 1e-9:
        return str(int(round(r)))
    s = ('%.2f' % r).rstrip('0').rstrip('.')
    if s.startswith('0.'):
        s = s[1:]
    elif s.startswith('-0.'):
        s = '-' + s[2:]
    return s


def pts(points):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)


# ----------------------------------------------------------------------------- colours

def rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(ra[i] + (rb[i] - ra[i]) * t for i in range(3)))


def light(c, t):
    return mix(c, '#ffffff', t)


def dark(c, t):
    return mix(c, '#000000', t)


# ----------------------------------------------------------------------------- svg

def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        out.append('%s="%s"' % (k, f(v)))
    return (' ' + ' '.join(out)) if out else ''


def el(tag, **kw):
    return '<%s%s/>' % (tag, attrs(kw))


def circle(cx, cy, r, **kw):
    return el('circle', cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el('ellipse', cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def rect(x, y, w, h, rx=None, **kw):
    return el('rect', x=x, y=y, width=w, height=h, rx=rx, **kw)


def path(d, **kw):
    return el('path', d=d, **kw)


def poly(points, **kw):
    return el('polygon', points=pts(points), **kw)


def flat(items):
    if isinstance(items, str):
        return [items]
    out = []
    for it in items:
        if isinstance(it, (list, tuple)):
            out.extend(flat(it))
        elif it:
            out.append(it)
    return out


def g(children, **kw):
    return '<g%s>%s</g>' % (attrs(kw), ''.join(flat(children)))


def tr(x=0, y=0, s=None, rot=None, sx=None, sy=None):
    t = []
    if x or y:
        t.append('translate(%s %s)' % (f(x), f(y)))
    if rot:
        t.append('rotate(%s)' % f(rot))
    if s is not None and s != 1:
        t.append('scale(%s)' % f(s))
    if sx is not None or sy is not None:
        t.append('scale(%s %s)' % (f(sx if sx is not None else 1), f(sy if sy is not None else 1)))
    return ' '.join(t) if t else None


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
        self.cache = {}

    def _id(self):
        self.n += 1
        return 'g%d' % self.n

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            out.append(el('stop', offset=off, stop_color=col,
                          stop_opacity=op if op is not None and op != 1 else None))
        return ''.join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=100, user=False):
        """Linear gradient. Bounding-box coordinates in per cent unless user=True."""
        key = ('l', tuple(tuple(s) for s in stops), x1, y1, x2, y2, user)
        if key in self.cache:
            return self.cache[key]
        i = self._id()
        if user:
            a = dict(x1=x1, y1=y1, x2=x2, y2=y2, gradientUnits='userSpaceOnUse')
        else:
            a = dict(x1='%s%%' % f(x1), y1='%s%%' % f(y1), x2='%s%%' % f(x2), y2='%s%%' % f(y2))
        self.defs.append('<linearGradient id="%s"%s>%s</linearGradient>' % (i, attrs(a), self._stops(stops)))
        self.cache[key] = 'url(#%s)' % i
        return self.cache[key]

    def rad(self, stops, cx=50, cy=50, r=50, fx=None, fy=None, user=False):
        key = ('r', tuple(tuple(s) for s in stops), cx, cy, r, fx, fy, user)
        if key in self.cache:
            return self.cache[key]
        i = self._id()
        if user:
            a = dict(cx=cx, cy=cy, r=r, fx=fx, fy=fy, gradientUnits='userSpaceOnUse')
        else:
            pc = lambda v: None if v is None else '%s%%' % f(v)
            a = dict(cx=pc(cx), cy=pc(cy), r=pc(r), fx=pc(fx), fy=pc(fy))
        self.defs.append('<radialGradient id="%s"%s>%s</radialGradient>' % (i, attrs(a), self._stops(stops)))
        self.cache[key] = 'url(#%s)' % i
        return self.cache[key]

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)
        return self

    def text(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                % (self.w, self.h, self.w, self.h))
        defs = ('<defs>' + ''.join(self.defs) + '</defs>') if self.defs else ''
        return head + '\n' + defs + ('\n' if defs else '') + '\n'.join(self.body) + '\n</svg>\n'


# ----------------------------------------------------------------------------- geometry

def arc(cx, cy, rx, ry, a0, a1, move=True):
    """Elliptic arc from angle a0 to a1 in degrees (0 = right, 90 = down)."""
    def p(a):
        return cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a))
    out = []
    x0, y0 = p(a0)
    if move:
        out.append('M%s,%s' % (f(x0), f(y0)))
    span = a1 - a0
    steps = int(math.ceil(abs(span) / 179.0))
    for k in range(1, steps + 1):
        a = a0 + span * k / steps
        x, y = p(a)
        out.append('A%s,%s 0 0 %d %s,%s' % (f(rx), f(ry), 1 if span > 0 else 0, f(x), f(y)))
    return ' '.join(out)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    p = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return p


def rounded_poly_path(points, r):
    """Closed path through points with rounded corners of radius r (quadratic)."""
    n = len(points)
    d = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        def toward(a, b, dist):
            dx, dy = b[0] - a[0], b[1] - a[1]
            L = math.hypot(dx, dy) or 1
            t = min(dist / L, 0.5)
            return a[0] + dx * t, a[1] + dy * t
        a = toward(p1, p0, r)
        b = toward(p1, p2, r)
        d.append(('M' if i == 0 else 'L') + '%s,%s' % (f(a[0]), f(a[1])))
        d.append('Q%s,%s %s,%s' % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return ' '.join(d) + ' Z'


def star_path(cx, cy, r_out, r_in=None, n=5, rot=-90, round_=None):
    if r_in is None:
        r_in = r_out * 0.5
    p = star_points(cx, cy, r_out, r_in, n, rot)
    if round_:
        return rounded_poly_path(p, round_)
    return 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in p) + ' Z'


def rrect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ('M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s Z'
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r),
               f(x + w - r), f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r),
               f(x + r), f(y)))


# ----------------------------------------------------------------------------- lettering
# A stroke alphabet on a cap height of 10 units (y down, baseline at 10). Each glyph is
# (advance, path). Drawn with a thick round stroke it gives soft, chunky letters.

def _glyphs():
    G = {}
    G['A'] = (6.4, 'M0,10 L3.2,0 L6.4,10 M1.3,6.6 L5.1,6.6')
    G['B'] = (5.8, 'M3,5 L0,5 M0,0 L3,0 ' + arc(3, 2.5, 2.5, 2.5, -90, 90, False) +
              ' L3.2,5 ' + arc(3.2, 7.5, 2.6, 2.5, -90, 90, False) + ' L0,10 Z')
    G['C'] = (6.2, arc(3.3, 5, 3.3, 5, -42, -318))
    G['D'] = (6.2, 'M0,0 L0,10 L2.2,10 ' + arc(2.2, 5, 4, 5, 90, -90, False) + ' Z')
    G['E'] = (5.4, 'M5.4,0 L0,0 L0,10 L5.4,10 M0,5 L4.4,5')
    G['F'] = (5.2, 'M5.2,0 L0,0 L0,10 M0,5 L4.4,5')
    G['G'] = (6.6, arc(3.3, 5, 3.3, 5, -42, -340) + ' L6.6,5.4 L3.8,5.4')
    G['H'] = (6.2, 'M0,0 L0,10 M6.2,0 L6.2,10 M0,5 L6.2,5')
    G['I'] = (0.0, 'M0,0 L0,10')
    G['J'] = (5.0, 'M5,0 L5,6.8 ' + arc(2.5, 7.3, 2.5, 2.7, 0, 170, False))
    G['K'] = (6.0, 'M0,0 L0,10 M5.8,0 L0.4,5.6 M2.2,4.2 L6,10')
    G['L'] = (5.0, 'M0,0 L0,10 L5,10')
    G['M'] = (7.6, 'M0,10 L0,0 L3.8,6.2 L7.6,0 L7.6,10')
    G['N'] = (6.2, 'M0,10 L0,0 L6.2,10 L6.2,0')
    G['O'] = (6.8, arc(3.4, 5, 3.4, 5, 0, 360))
    G['P'] = (5.8, 'M0,10 L0,0 L3,0 ' + arc(3, 2.75, 2.8, 2.75, -90, 90, False) + ' L0,5.5')
    G['Q'] = (6.8, arc(3.4, 5, 3.4, 5, 0, 360) + ' M4.2,7.2 L6.9,10.4')
    G['R'] = (6.0, 'M0,10 L0,0 L3,0 ' + arc(3, 2.75, 2.8, 2.75, -90, 90, False) + ' L0,5.5 M3,5.5 L6,10')
    G['S'] = (5.9, arc(3.0, 2.5, 2.8, 2.5, -25, -270) + ' ' + arc(3.0, 7.5, 3.0, 2.5, -90, 155, False))
    G['T'] = (6.4, 'M0,0 L6.4,0 M3.2,0 L3.2,10')
    G['U'] = (6.2, 'M0,0 L0,6.6 ' + arc(3.1, 6.6, 3.1, 3.4, 180, 0, False) + ' L6.2,0')
    G['V'] = (6.4, 'M0,0 L3.2,10 L6.4,0')
    G['W'] = (8.8, 'M0,0 L2.2,10 L4.4,2.8 L6.6,10 L8.8,0')
    G['X'] = (6.2, 'M0,0 L6.2,10 M6.2,0 L0,10')
    G['Y'] = (6.4, 'M0,0 L3.2,5.2 L6.4,0 M3.2,5.2 L3.2,10')
    G['Z'] = (6.0, 'M0,0 L6,0 L0,10 L6,10')
    G['0'] = (6.0, arc(3, 5, 3, 5, 0, 360))
    G['1'] = (2.6, 'M0,2 L2.6,0 L2.6,10')
    G['2'] = (6.0, arc(3, 3, 2.9, 3, -165, 25) + ' L0,10 L6,10')
    G['3'] = (5.9, arc(2.9, 2.6, 2.7, 2.6, -155, 90) + ' ' + arc(2.9, 7.5, 3.0, 2.5, -90, 150))
    G['4'] = (6.4, 'M4.7,10 L4.7,0 L0,7 L6.4,7')
    G['5'] = (6.0, 'M5.6,0 L1,0 L0.6,4.7 ' + arc(3, 6.9, 3.0, 3.1, -138, 150, False))
    G['6'] = (6.2, arc(3.1, 6.9, 3.1, 3.1, 0, 360) + ' M5.3,0.7 Q3.2,-0.5 1.5,1.6 Q0,3.5 0,6.9')
    G['7'] = (6.0, 'M0,0 L6,0 L2.2,10')
    G['8'] = (6.0, arc(3, 2.5, 2.6, 2.5, 90, 450) + ' ' + arc(3, 7.45, 3.0, 2.55, -90, 270))
    G['9'] = (6.2, arc(3.1, 3.1, 3.1, 3.1, 0, 360) + ' M0.9,9.3 Q3,10.5 4.7,8.4 Q6.2,6.5 6.2,3.1')
    G['!'] = (0.0, 'M0,0 L0,6.2 M0,9.7 L0,9.8')
    G['?'] = (5.6, arc(2.9, 2.7, 2.8, 2.7, -165, 60) + ' L2.9,6.3 L2.9,6.9 M2.9,9.7 L2.9,9.8')
    G['.'] = (0.0, 'M0,9.7 L0,9.8')
    G[','] = (0.8, 'M0.8,9.4 L0,11.6')
    G["'"] = (0.0, 'M0,0 L0,2.8')
    G['-'] = (3.6, 'M0,5.5 L3.6,5.5')
    G[':'] = (0.0, 'M0,3.6 L0,3.7 M0,9.7 L0,9.8')
    G['+'] = (6.0, 'M0,5 L6,5 M3,2 L3,8')
    G['/'] = (4.4, 'M4.4,0 L0,10')
    G['&'] = (6.6, 'M6.4,10 L1.4,4 ' + arc(2.9, 2.4, 1.9, 2.2, 140, -100, False) +
              ' Q4.6,1.8 3.8,3.6 L1.3,5.6 Q0,6.8 0.2,8 Q0.6,10 2.8,10 Q4.9,10 6.4,6.6')
    G[' '] = (2.8, '')
    return G


GLYPHS = _glyphs()


def _offset_path(d, dx, dy=0.0):
    """Shift an absolute path (M L Q C A Z only) by dx, dy."""
    toks = d.replace(',', ' ').replace('M', ' M ').replace('L', ' L ').replace('Q', ' Q ') \
        .replace('C', ' C ').replace('A', ' A ').replace('Z', ' Z ').split()
    out = []
    i = 0
    cmd = None
    while i < len(toks):
        t = toks[i]
        if t in 'MLQCAZ':
            cmd = t
            out.append(t)
            i += 1
            if t == 'Z':
                continue
            continue
        if cmd in 'MLQC':
            x, y = float(toks[i]), float(toks[i + 1])
            out.append('%s,%s' % (f(x + dx), f(y + dy)))
            i += 2
        elif cmd == 'A':
            a = toks[i:i + 7]
            out.append('%s,%s %s %s %s %s,%s' % (a[0], a[1], a[2], a[3], a[4],
                                                 f(float(a[5]) + dx), f(float(a[6]) + dy)))
            i += 7
        else:
            i += 1
    return ' '.join(out).replace(' ,', ',')


def text_width(txt, weight=2.4, gap=1.0):
    w = 0.0
    for i, ch in enumerate(txt):
        adv, _ = GLYPHS.get(ch, GLYPHS[' '])
        w += adv
        if i < len(txt) - 1:
            w += weight + gap if ch != ' ' and txt[i + 1] != ' ' else gap + weight * 0.5
    return w


def text_path(txt, weight=2.4, gap=1.0):
    x = 0.0
    parts = []
    for i, ch in enumerate(txt):
        adv, d = GLYPHS.get(ch, GLYPHS[' '])
        if d:
            parts.append(_offset_path(d, x))
        x += adv
        if i < len(txt) - 1:
            x += weight + gap if ch != ' ' and txt[i + 1] != ' ' else gap + weight * 0.5
    return ' '.join(parts)


def lettering(svg, txt, cx, cy, height, fill='#ffffff', fill2=None, outline=INK, ow=None,
              weight=2.4, gap=1.0, shadow=True, shine=True, anchor='middle', max_w=None, rot=None):
    """Chunky outlined lettering centred on (cx, cy) (cap height `height` px)."""
    s = height / 10.0
    w = text_width(txt, weight, gap)
    if max_w and w * s > max_w:
        s = max_w / w
    if ow is None:
        ow = max(1.2, height * 0.11)
    owu = ow / s
    if anchor == 'middle':
        x0 = -w / 2
    elif anchor == 'start':
        x0 = 0
    else:
        x0 = -w
    d = _offset_path(text_path(txt, weight, gap), x0, -5)
    if fill2:
        paint = svg.lin([(0, fill), (1, fill2)], 0, -5, 0, 5, user=True)
    else:
        paint = fill
    items = []
    common = dict(fill='none', stroke_linecap='round', stroke_linejoin='round')
    if shadow:
        items.append(path(d, stroke='#000000', stroke_opacity=0.25, stroke_width=weight + 2 * owu,
                          transform='translate(0 %s)' % f(max(0.6, 1.6 / s)), **common))
    items.append(path(d, stroke=outline, stroke_width=weight + 2 * owu, **common))
    items.append(path(d, stroke=paint, stroke_width=weight, **common))
    if shine and height >= 16:
        items.append(path(_offset_path(d, -weight * 0.12, -weight * 0.18), stroke='#ffffff',
                          stroke_opacity=0.45, stroke_width=weight * 0.28, **common))
    t = 'translate(%s %s)' % (f(cx), f(cy))
    if rot:
        t += ' rotate(%s)' % f(rot)
    t += ' scale(%s)' % f(s)
    return g(items, transform=t)


# ----------------------------------------------------------------------------- writing

WRITTEN = []


def save(name, svg):
    p = os.path.join(OUT, name + '.svg')
    with open(p, 'w') as fh:
        fh.write(svg.text())
    WRITTEN.append(p)


def read_images():
    out = {}
    with open(os.path.join(OUT, 'images.txt')) as fh:
        for line in fh:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            t = line.split()
            out[t[0]] = dict(frames=int(t[1]), w=int(t[2]), h=int(t[3]),
                             ox=float(t[4]), oy=float(t[5]))
    return out


# ----------------------------------------------------------------------------- common bits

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


# ----------------------------------------------------------------------------- fruits
# Each fruit is drawn in a 64 x 64 box, centred near (32, 34). `b` brightens it.

OW = 2.6  # outline width of a tile


def fruit_apple(s, b=0.0):
    d = ('M32,18 C38,11 55,12 56,30 C57,47 46,58 38.5,57 C35.5,56.6 34,55.4 32,55.4 '
         'C30,55.4 28.5,56.6 25.5,57 C18,58 7,47 8,30 C9,12 26,11 32,18 Z')
    return [soft_shadow(32, 58, 18, 3.5),
            path(d, fill=body_fill(s, '#f2343a', b, hi='#ff9a8a', lo='#a3102a'), stroke=INK,
                 stroke_width=OW, stroke_linejoin='round'),
            path('M32,19 Q30,24 31,28', stroke=dark('#f2343a', 0.35), stroke_width=1.6, fill='none',
                 stroke_linecap='round', stroke_opacity=0.6),
            shine(20, 28, 4.5, 8, 25, 0.6), circle(21, 40, 1.8, fill='#ffffff', fill_opacity=0.45),
            stem(32, 20, 34, 7, 31, 12),
            leaf(s, 34, 13, 17, 6, -25, bright=b)]


def fruit_orange(s, b=0.0):
    items = [soft_shadow(32, 58, 18, 3.5),
             circle(32, 35, 22, fill=body_fill(s, '#ff9a1f', b, hi='#ffd68a', lo='#d9600a'), stroke=INK,
                    stroke_width=OW)]
    rnd = random.Random(7)
    for _ in range(16):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(6, 18)
        items.append(circle(32 + r * math.cos(a), 35 + r * math.sin(a), 0.9, fill='#c75a08', fill_opacity=0.45))
    items += [shine(23, 27, 5, 7.5, 35, 0.6), circle(22.5, 38.5, 1.7, fill='#ffffff', fill_opacity=0.4),
              path(star_path(32, 14.8, 5.2, 2.4, 5, -90, 0.8), fill=light('#4f9a2a', b), stroke=INK,
                   stroke_width=1.6, stroke_linejoin='round'),
              leaf(s, 34, 14, 15, 5.5, -20, bright=b)]
    return items


def fruit_banana(s, b=0.0):
    body = ('M48,12 C63,31 53,58 20,57.5 C13,57.5 8,55.5 7.5,52.5 C7.5,50 10.5,49 13.5,48.3 '
            'C28,45 36.5,34 37.5,17 C37.8,13 43,10.5 48,12 Z')
    ridge = 'M43,14.5 C47,35 38,49 16,52.5'
    col = '#ffd21f'
    if b:
        col = light(col, b)
    fill = s.lin([(0, light(col, 0.5)), (0.5, col), (1, dark(col, 0.15))], 20, 20, 80, 80)
    return [soft_shadow(30, 58, 20, 3.2),
            path(body, fill=fill, stroke=INK, stroke_width=OW, stroke_linejoin='round'),
            path(ridge, fill='none', stroke=dark(col, 0.18), stroke_width=1.6, stroke_linecap='round',
                 stroke_opacity=0.7),
            path('M47.5,19 C51,31 47,43 36,50', fill='none', stroke='#ffffff', stroke_width=2.6,
                 stroke_linecap='round', stroke_opacity=0.55),
            path('M7.9,52.5 C8,50.2 10.5,49.3 13.3,48.6 L14.3,55.6 C10.5,55.4 8.3,54.3 7.9,52.5 Z', fill='#6b4a2a'),
            path('M39.5,15 L41.5,6.5 Q42.2,4.5 44.8,5 L48.5,6 Q50.2,7 49.2,9.2 L46,13.5', fill='#8aa83a',
                 stroke=INK, stroke_width=2.2, stroke_linejoin='round'),
            ]


def fruit_pear(s, b=0.0):
    d = ('M32,13 C37.5,13 39.5,18 40.5,23 C42,29.5 53,34 53,44.5 C53,54 44,58.5 32,58.5 '
         'C20,58.5 11,54 11,44.5 C11,34 22,29.5 23.5,23 C24.5,18 26.5,13 32,13 Z')
    return [soft_shadow(32, 59, 18, 3.2),
            path(d, fill=body_fill(s, '#8cc63f', b, hi='#e4f59a', lo='#4a8a1e'), stroke=INK,
                 stroke_width=OW, stroke_linejoin='round'),
            shine(21.5, 40, 4, 8, 20, 0.5), circle(27, 27, 1.8, fill='#ffffff', fill_opacity=0.45),
            circle(40, 48, 1.1, fill='#4a7a1e', fill_opacity=0.5), circle(44, 42, 0.9, fill='#4a7a1e', fill_opacity=0.5),
            circle(37, 53, 0.9, fill='#4a7a1e', fill_opacity=0.5),
            stem(32, 14, 35, 5, 32, 8),
            leaf(s, 33.5, 9, 14, 5, 10, bright=b)]


def fruit_grapes(s, b=0.0):
    col = '#9b59e6'
    fill = body_fill(s, col, b, hi='#e2c2ff', lo='#55238f')
    balls = [(20, 25), (32, 23), (44, 25), (26, 35.5), (38, 35.5), (32, 46)]
    items = [soft_shadow(32, 58, 14, 3)]
    items += stem(32, 20, 30, 8, 33, 13, 3.0)
    items += leaf(s, 31, 12, 16, 6.5, 200, bright=b)
    for (x, y) in balls:
        items.append(circle(x, y, 8.6, fill=fill, stroke=INK, stroke_width=2.3))
        items.append(shine(x - 3, y - 3.3, 2.1, 3.2, 35, 0.65))
    # a small bottom berry for the bunch's point
    items.append(circle(32, 54, 5.2, fill=fill, stroke=INK, stroke_width=2.1))
    items.append(shine(30.3, 52.2, 1.4, 2, 35, 0.6))
    return items


def fruit_blueberry(s, b=0.0):
    col = '#3d8ef0'
    return [soft_shadow(32, 58, 18, 3.5),
            ellipse(32, 37, 23, 20.5, fill=body_fill(s, col, b, hi='#b8e4ff', lo='#1a4aa8'), stroke=INK,
                    stroke_width=OW),
            ellipse(42, 45, 7, 4.5, fill='#ffffff', fill_opacity=0.12, transform=None),
            shine(22, 30, 4.5, 7, 40, 0.6), circle(21.5, 42, 1.7, fill='#ffffff', fill_opacity=0.4),
            path(star_path(32, 20.5, 9.5, 4.2, 5, -90, 1.4), fill=light('#1d3f8a', b * 0.5), stroke=INK,
                 stroke_width=2.2, stroke_linejoin='round'),
            circle(32, 20.5, 3, fill='#0f2560'),
            circle(32, 20.5, 1.2, fill=light('#6fa8ff', b))]


def fruit_strawberry(s, b=0.0):
    d = ('M32,58 C21,54 10,42 11,28 C12,20 19,17 25.5,18.5 C28.5,19.2 30.5,20.2 32,20.6 '
         'C33.5,20.2 35.5,19.2 38.5,18.5 C45,17 52,20 53,28 C54,42 43,54 32,58 Z')
    items = [soft_shadow(32, 59, 15, 3),
             path(d, fill=body_fill(s, '#ff3f7f', b, hi='#ffb0cc', lo='#b5144f'), stroke=INK,
                  stroke_width=OW, stroke_linejoin='round')]
    seeds = [(20, 30), (27, 28), (37, 28), (44, 30), (17, 38), (24.5, 37), (32, 35.5), (39.5, 37),
             (47, 38), (22, 45), (29, 44), (36, 44), (43, 45), (27, 51), (34, 51.5)]
    for (x, y) in seeds:
        items.append(ellipse(x, y, 1.2, 1.9, fill='#fff0a0', stroke='#b5144f', stroke_width=0.5,
                             stroke_opacity=0.6))
    items.append(shine(19.5, 28, 3, 5.5, 30, 0.5))
    lc = light('#4fae2a', b)
    cal = []
    for ang, ln in ((165, 13), (128, 12), (90, 10), (52, 12), (15, 13)):
        cal.append(path(leaf_path(32, 19.5, ln, 4.4, ang), fill=lc, stroke=INK,
                        stroke_width=1.9, stroke_linejoin='round'))
    items += cal
    items += stem(32, 19, 33, 8, 31, 13, 3, '#4f8a2a')
    return items


FRUITS = [None, fruit_apple, fruit_orange, fruit_banana, fruit_pear, fruit_grapes, fruit_blueberry,
          fruit_strawberry]
FRUIT_COL = [None, '#f2343a', '#ff9a1f', '#ffd21f', '#8cc63f', '#9b59e6', '#3d8ef0', '#ff3f7f']


def fruit(s, kind, x=0, y=0, scale=1.0, bright=0.0, rot=None):
    """Fruit `kind` with its 64-box top-left at (x, y), scaled about that corner."""
    return g(FRUITS[kind](s, bright), transform=tr(x, y, scale, rot))


def sparkle_path(cx, cy, r, thin=0.28):
    """A four-pointed twinkle."""
    k = r * thin
    return ('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' %
            (f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy), f(cx + k), f(cy + k), f(cx), f(cy + r),
             f(cx - k), f(cy + k), f(cx - r), f(cy), f(cx - k), f(cy - k), f(cx), f(cy - r)))


DRAW = {}


def image(name):
    def deco(fn):
        DRAW[name] = fn
        return fn
    return deco


# ============================================================================= board pieces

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



# ============================================================================= power-ups

def glow(s, cx, cy, r, col, op=0.8):
    return circle(cx, cy, r, fill=s.rad([(0, col, op), (0.5, col, op * 0.55), (1, col, 0)]))


def double_arrow(cx, cy, length, thick, vertical=False):
    L, t, hw, hl = length / 2.0, thick / 2.0, thick * 1.25, thick * 1.35
    p = [(-L, 0), (-L + hl, -hw), (-L + hl, -t), (L - hl, -t), (L - hl, -hw), (L, 0), (L - hl, hw),
         (L - hl, t), (-L + hl, t), (-L + hl, hw)]
    if vertical:
        p = [(y, x) for (x, y) in p]
    return rounded_poly_path([(cx + x, cy + y) for (x, y) in p], thick * 0.22)


def line_orb(s, k, vertical):
    p = 0.5 + 0.5 * math.sin(2 * math.pi * k / 8)
    if vertical:
        c_hi, c_mid, c_lo = '#ffe0ff', '#e060ff', '#7a1fc0'
    else:
        c_hi, c_mid, c_lo = '#e0fbff', '#35cfff', '#1760c8'
    items = [glow(s, 32, 32, 27 + 4 * p, c_mid, 0.55 + 0.35 * p)]
    # rays
    for i in range(8):
        a = i * 45 + k * 5.625
        r0, r1 = 21, 28 + 3 * p
        x0, y0 = 32 + r0 * math.cos(math.radians(a)), 32 + r0 * math.sin(math.radians(a))
        x1, y1 = 32 + r1 * math.cos(math.radians(a)), 32 + r1 * math.sin(math.radians(a))
        items.append(path('M%s,%s L%s,%s' % (f(x0), f(y0), f(x1), f(y1)), stroke='#ffffff', stroke_width=2,
                          stroke_linecap='round', stroke_opacity=0.35 + 0.4 * p))
    r = 19 + 1.2 * p
    items.append(circle(32, 32, r, fill=s.rad([(0, '#ffffff'), (0.35, c_hi), (0.75, c_mid), (1, c_lo)], 40, 35, 70),
                        stroke=INK, stroke_width=2.6))
    a = double_arrow(32, 32, 30, 6.5, vertical)
    items.append(path(a, fill='#000000', fill_opacity=0.2, transform='translate(0 1.8)'))
    items.append(path(a, fill='#ffffff', stroke=INK, stroke_width=2.2, stroke_linejoin='round'))
    items.append(shine(24, 22.5, 4, 2.4, -35, 0.8))
    items.append(path(sparkle_path(48 - 4 * p, 14 + 2 * p, 3 + 3 * p), fill='#ffffff'))
    return items


@image('powerup_horizontal')
def img_pu_h(s, k, info):
    s.add(line_orb(s, k, False))


@image('powerup_vertical')
def img_pu_v(s, k, info):
    s.add(line_orb(s, k, True))


@image('powerup_bomba')
def img_pu_bomb(s, k, info):
    p = 0.5 + 0.5 * math.sin(2 * math.pi * k / 8)
    s.add(glow(s, 30, 38, 27, '#ff5a3a', 0.25 + 0.3 * p))
    s.add(soft_shadow(30, 59, 16, 3))
    s.add(circle(30, 38, 19.5, fill=s.rad([(0, '#7a86b8'), (0.45, '#3a3f66'), (1, '#171a30')], 35, 30, 70),
                 stroke=INK, stroke_width=2.6))
    s.add(shine(22.5, 30, 4.5, 6.5, 35, 0.55))
    s.add(circle(21, 40, 1.6, fill='#ffffff', fill_opacity=0.35))
    # cap
    s.add(g(rect(-6, -5, 12, 9, rx=2, fill=s.lin([(0, '#c7cbe0'), (1, '#7a7f9e')], 0, 0, 100, 0), stroke=INK,
                 stroke_width=2.2), transform='translate(42 22) rotate(40)'))
    fuse = 'M45,18 Q49,11 54,11'
    s.add(path(fuse, fill='none', stroke=INK, stroke_width=5, stroke_linecap='round'))
    s.add(path(fuse, fill='none', stroke='#e8c48a', stroke_width=2.6, stroke_linecap='round'))
    # the spark
    sx, sy = 55, 10
    rnd = random.Random(100 + k)
    s.add(glow(s, sx, sy, 10 + 2 * p, '#ffd23a', 0.9))
    s.add(path(star_path(sx, sy, 6.5 + 2.5 * p, 2.8, 6, k * 17), fill='#ffb21a'))
    s.add(path(sparkle_path(sx, sy, 6 + 2 * (1 - p)), fill='#fffbe0', transform=None))
    for i in range(3):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(5, 9)
        x, y = sx + d * math.cos(a), sy + d * math.sin(a)
        if 0 < x < 63 and 0 < y < 63:
            s.add(circle(x, y, rnd.uniform(0.8, 1.6), fill='#fff2a0'))


def bolt_path(cx, cy, h):
    u = h / 10.0
    p = [(1.5, -5), (-3, 0.6), (-0.2, 0.6), (-1.5, 5), (3, -0.9), (0.2, -0.9)]
    return rounded_poly_path([(cx + x * u, cy + y * u) for (x, y) in p], u * 0.25)


def zigzag(rnd, x0, y0, x1, y1, n, amp):
    pts_ = [(x0, y0)]
    for i in range(1, n):
        t = i / float(n)
        x = x0 + (x1 - x0) * t
        y = y0 + (y1 - y0) * t
        dx, dy = y1 - y0, -(x1 - x0)
        L = math.hypot(dx, dy) or 1
        o = rnd.uniform(-amp, amp)
        pts_.append((x + dx / L * o, y + dy / L * o))
    pts_.append((x1, y1))
    return 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in pts_)


@image('powerup_rayo')
def img_pu_rayo(s, k, info):
    p = 0.5 + 0.5 * math.sin(2 * math.pi * k / 8)
    rnd = random.Random(300 + k)
    s.add(glow(s, 32, 32, 28 + 3 * p, '#ffe23a', 0.45 + 0.35 * p))
    for i in range(3):
        a = math.radians(k * 45 + i * 120 + rnd.uniform(-15, 15))
        x0, y0 = 32 + 16 * math.cos(a), 32 + 16 * math.sin(a)
        x1, y1 = 32 + 30 * math.cos(a + 0.3), 32 + 30 * math.sin(a + 0.3)
        z = zigzag(rnd, x0, y0, x1, y1, 4, 3)
        s.add(path(z, fill='none', stroke='#fff8c0', stroke_width=2.2, stroke_linecap='round', stroke_linejoin='round'))
    s.add(circle(32, 32, 19.5 + p, fill=s.rad([(0, '#d9a6ff'), (0.5, '#8a3df0'), (1, '#3c1480')], 40, 35, 70),
                 stroke=INK, stroke_width=2.6))
    b = bolt_path(32, 32.5, 27)
    s.add(path(b, fill='#000000', fill_opacity=0.25, transform='translate(0.5 1.8)'))
    s.add(path(b, fill=s.lin([(0, '#ffffff'), (0.4, '#fff27a'), (1, '#ffb300')]), stroke=INK, stroke_width=2.2,
               stroke_linejoin='round'))
    s.add(shine(23.5, 23, 3.6, 2.2, -35, 0.7))


def streak(s, k, vertical):
    items = []
    ph = k / 4.0
    items.append(ellipse(32, 32, 33, 13, fill=s.rad([(0, '#ffffff', 0.95), (0.45, '#7fe8ff', 0.75),
                                                     (1, '#35a8ff', 0)])))
    items.append(ellipse(32, 32, 30, 5.5, fill=s.rad([(0, '#ffffff'), (0.7, '#dffaff', 0.9), (1, '#ffffff', 0)])))
    items.append(ellipse(32, 32, 11, 8, fill='#ffffff'))
    rnd = random.Random(50 + k)
    for i in range(5):
        x = 4 + ((i * 13 + ph * 13) % 56)
        y = 32 + rnd.uniform(-9, 9)
        items.append(path(sparkle_path(x, y, rnd.uniform(2, 4)), fill='#ffffff', fill_opacity=0.9))
    return g(items, transform='rotate(90 32 32)' if vertical else None)


@image('power_horizontal')
def img_p_h(s, k, info):
    s.add(streak(s, k, False))


@image('power_vertical')
def img_p_v(s, k, info):
    s.add(streak(s, k, True))


@image('power_bomba')
def img_p_bomba(s, k, info):
    c = 96
    s.add(circle(c, c, 95, fill=s.rad([(0, '#fff3a0', 0.9), (0.6, '#ff9a1f', 0.6), (1, '#ff5a00', 0)])))
    s.add(path(star_path(c, c, 92, 58, 12, -90, 6), fill='#ff7a1a', stroke='#c7330a', stroke_width=3,
               stroke_linejoin='round'))
    s.add(path(star_path(c, c, 74, 44, 12, -75, 5), fill='#ffb21a'))
    s.add(path(star_path(c, c, 54, 32, 10, -90, 4), fill='#ffe45c'))
    s.add(circle(c, c, 28, fill=s.rad([(0, '#ffffff'), (0.7, '#fffbe0'), (1, '#fff3a0')])))
    for (x, y, r) in ((40, 44, 8), (150, 52, 6), (156, 140, 9), (44, 146, 7), (96, 18, 5), (174, 96, 5), (18, 100, 6)):
        s.add(path(sparkle_path(x, y, r * 1.6), fill='#ffffff', fill_opacity=0.9))



# ============================================================================= HUD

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


@image('score')
def img_score(s, k, info):
    s.add(path(rrect_path(2, -20, 240, 83, 22), fill='#000000', fill_opacity=0.25))
    s.add(path(rrect_path(2, -24, 240, 84, 22), fill=s.lin(GOLD_PANEL), stroke=INK, stroke_width=3))
    s.add(inset(s, 72, 8, 162, 44, 14))
    s.add(circle(38, 30, 24, fill=s.rad([(0, '#ffffff'), (1, '#ffe7a8')]), stroke=INK, stroke_width=2.4))
    s.add(big_star(s, 38, 31, 20, 0, 2.2))


@image('level')
def img_level(s, k, info):
    s.add(gold_panel(s, 2, 2, 236, 52, 18))
    s.add(lettering(s, 'LEVEL', 64, 28, 19, fill='#ffffff', fill2='#ffe6f0', ow=2.4, max_w=106))
    s.add(inset(s, 124, 7, 106, 42, 13))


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


@image('fruta1_juego')
def img_fruta1(s, k, info):
    # a cheerful peach waving, kept to the right part of its box
    s.body.append('<g transform="translate(14 4) scale(0.86)">')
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



# ============================================================================= scenery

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



# ============================================================================= signs and buttons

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



# ============================================================================= curtains

def curtain(s, inner_left):
    W, H = 300, 910
    items = []
    fold = s.lin([(0, '#6a0818'), (0.25, '#b3162e'), (0.55, '#f2404e'), (0.8, '#b3162e'), (1, '#6a0818')], 0, 0, 100, 0)
    n = 8
    fw = W / float(n)
    for i in range(n):
        x = i * fw
        items.append(rect(x - 0.5, 0, fw + 1, H, fill=fold))
    # shading: darker at the top, a soft light low down
    items.append(rect(0, 0, W, H, fill=s.lin([(0, '#2a0008', 0.55), (0.25, '#2a0008', 0), (0.8, '#2a0008', 0),
                                              (1, '#2a0008', 0.35)])))
    # scalloped hem
    hem = 'M0,%d' % (H - 20)
    for i in range(n):
        x = i * fw
        hem += ' Q%s,%s %s,%s' % (f(x + fw / 2), f(H - 4), f(x + fw), f(H - 20))
    items.append(path(hem + ' L%d,%d L0,%d Z' % (W, H, H), fill='#5a0614'))
    items.append(path(hem, fill='none', stroke='#ffcf4a', stroke_width=5, stroke_linecap='round'))
    # gold trim along the inner edge
    ex = 0 if inner_left else W
    sgn = 1 if inner_left else -1
    items.append(rect(min(ex, ex + sgn * 16), 0, 16, H, fill=s.lin([(0, '#e8a21a'), (0.5, '#fff0a0'), (1, '#c77a0c')],
                                                                 0, 0, 100, 0)))
    items.append(path('M%s,0 V%d' % (f(ex + sgn * 16), H), stroke='#7a3a06', stroke_width=2))
    for y in range(20, H - 20, 36):
        items.append(circle(ex + sgn * 8, y, 3.2, fill='#fff6c8', stroke='#a8650a', stroke_width=1.2))
    # the top valance
    val = 'M0,0 H%d V52' % W
    for i in range(6):
        x1 = W - i * 50
        val += ' Q%s,%s %s,%s' % (f(x1 - 25), 86, f(x1 - 50), 52)
    items.append(path(val + ' Z', fill=s.lin([(0, '#8a0c20'), (1, '#d42a3e')]), stroke='#5a0614', stroke_width=2))
    val_edge = 'M%d,52' % W
    for i in range(6):
        x1 = W - i * 50
        val_edge += ' Q%s,%s %s,%s' % (f(x1 - 25), 86, f(x1 - 50), 52)
    items.append(path(val_edge, fill='none', stroke='#ffcf4a', stroke_width=6, stroke_linecap='round'))
    for i in range(6):
        x = W - i * 50 - 25
        items.append(circle(x, 74, 5, fill='#ffd23a', stroke='#a8650a', stroke_width=1.5))
    return items


@image('cortina1')
def img_cortina1(s, k, info):
    s.add(curtain(s, True))


@image('cortina2')
def img_cortina2(s, k, info):
    s.add(curtain(s, False))


# ============================================================================= title menu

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


@image('exityes')
def img_exityes(s, k, info):
    s.add(pill_button(s, 5, 5, 110, 58, '#4fcf3a', 3.2))
    s.add(lettering(s, 'YES', 60, 32, 26, fill='#ffffff', ow=3))


@image('exitno')
def img_exitno(s, k, info):
    s.add(pill_button(s, 5, 5, 110, 58, '#ff4a5a', 3.2))
    s.add(lettering(s, 'NO', 60, 32, 26, fill='#ffffff', ow=3))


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


# ============================================================================= world maps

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



# ============================================================================= objectives

def jelly_icon(s, cx, cy, sz):
    h = sz / 2.0
    return [path(rrect_path(cx - h, cy - h, sz, sz, sz * 0.22), fill=s.lin([(0, '#ffb0e0'), (1, '#f0489e')]),
                 stroke=INK, stroke_width=2.6),
            path('M%s,%s V%s Q%s,%s %s,%s H%s' % (f(cx - h + 5), f(cy + h * 0.2), f(cy - h + 10), f(cx - h + 5),
                                                 f(cy - h + 5), f(cx - h + 10), f(cy - h + 5), f(cx + h * 0.1)),
                 fill='none', stroke='#ffffff', stroke_width=3, stroke_linecap='round', stroke_opacity=0.8),
            circle(cx + h * 0.5, cy - h * 0.5, sz * 0.06, fill='#ffffff', fill_opacity=0.8)]


def icon_disc(s, cx, cy, r, col):
    return [circle(cx, cy + 3, r, fill='#000000', fill_opacity=0.15),
            circle(cx, cy, r, fill=light(col, 0.6), stroke=INK, stroke_width=2.6)]


def goal_card(s, points, jelly, gold):
    s.add(board_sign(s, 10, 20, 380, 390, 40))
    s.add(ribbon(s, 200, 48, 240, 58, '#ff4f7a'))
    s.add(lettering(s, 'GOALS', 200, 44, 30, fill='#ffffff', fill2='#fff0c0', ow=3.2))
    rows = ['points']
    if jelly:
        rows.append('jelly')
    if gold:
        rows.append('gold')
    top, bottom = 92, 328
    step = (bottom - top) / float(len(rows))
    q = min(1.0, step / 104.0)
    for i, kind in enumerate(rows):
        cy = top + step * (i + 0.5)
        if i:
            s.add(path('M60,%s H340' % f(top + step * i), stroke='#e8c890', stroke_width=2.4, stroke_linecap='round'))
        ix = 96
        s.add(icon_disc(s, ix, cy, 34 * q, {'points': '#ffd23a', 'jelly': '#ff7cc6', 'gold': '#ffc83a'}[kind]))
        if kind == 'points':
            s.add(big_star(s, ix, cy + 1, 26 * q, 0, 2.4))
            s.add(lettering(s, str(points), 240, cy - 9 * q, 40 * q, fill='#ff8a1a', fill2='#e8501a', ow=3.4 * q))
            s.add(lettering(s, 'POINTS', 240, cy + 25 * q, 15 * q, fill='#a06a3a', fill2='#80502a', ow=1.8,
                            shine=False))
        elif kind == 'jelly':
            s.add(jelly_icon(s, ix, cy, 38 * q))
            s.add(lettering(s, 'CLEAR ALL', 240, cy - 13 * q, 21 * q, fill='#ff5aa8', fill2='#d8287a', ow=2.6 * q))
            s.add(lettering(s, 'THE JELLY', 240, cy + 15 * q, 21 * q, fill='#ff5aa8', fill2='#d8287a', ow=2.6 * q))
        else:
            s.add(coin(s, ix, cy, 22 * q, 1.0, 1, glint=True))
            s.add(lettering(s, 'BRING THE GOLD', 240, cy - 13 * q, 19 * q, fill='#ffb81a', fill2='#e0860c', ow=2.4 * q,
                            max_w=200))
            s.add(lettering(s, 'TO THE BASKETS', 240, cy + 15 * q, 19 * q, fill='#ffb81a', fill2='#e0860c', ow=2.4 * q,
                            max_w=200))
    s.add(pill_button(s, 90, 338, 220, 56, '#4fcf3a', 3.2))
    s.add(lettering(s, 'TAP TO PLAY', 200, 364, 22, fill='#ffffff', ow=2.6))


def _card(points, jelly, gold):
    def fn(s, k, info):
        goal_card(s, points, jelly, gold)
    return fn


for _p in (10000, 15000):
    for _j in (0, 1):
        for _g in (0, 1):
            DRAW['tarjeta_%d%s%s' % (_p, '_dinero' if _g else '', '_hielo' if _j else '')] = _card(_p, _j, _g)


@image('fondo_objetivos')
def img_fondo_objetivos(s, k, info):
    W, H = 512, 910
    s.add(rect(0, 0, W, H, fill=s.lin([(0, '#ffcf5a'), (1, '#ff8a4a')])))
    s.add(sun_rays(s, 256, 455, 20, 800, '#ffffff', 0.16, 0))
    s.add(circle(256, 455, 260, fill=s.rad([(0, '#fff6d0', 0.8), (1, '#fff6d0', 0)])))
    rnd = random.Random(31)
    spots = [(40, 120), (470, 140), (30, 300), (485, 330), (36, 620), (478, 600), (60, 770), (450, 780),
             (120, 210), (400, 220), (110, 700), (410, 700)]
    for i, (x, y) in enumerate(spots):
        kind = i % 7 + 1
        s.add(fruit(s, kind, x - 26, y - 28, 0.8, rot=rnd.uniform(-25, 25)))
    s.add(confetti(rnd, 0, 80, W, 820, 40))


@image('puntos_totales')
def img_puntos_totales(s, k, info):
    s.add(gold_panel(s, 4, 4, 292, 120, 30))
    s.add(lettering(s, 'TOTAL POINTS', 150, 22, 16, fill='#ffffff', fill2='#fff3d0', ow=2.2))
    s.add(inset(s, 34, 36, 232, 40, 14))
    s.add(big_star(s, 30, 56, 15, -10, 2.0), big_star(s, 270, 56, 15, 10, 2.0))


# ============================================================================= help, final scene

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
    glove = s.lin([(0, '#ffffff'), (1, '#e4e8f4')], 0, 0, 100, 100)
    hand = ('M14,14 Q14,5 20,5 Q26,5 26,14 L26,38 Q27,33 33,33 Q39,33 39,39 Q41,35 46,35 Q52,35 52,42 '
            'Q54,38 59,39 Q64,40 64,47 L64,66 Q64,86 46,90 L32,90 Q20,88 14,74 L5,56 Q2,49 7,46 Q12,44 15,50 '
            'L14,54 Z')
    s.add(path(hand, fill='#000000', fill_opacity=0.25, transform='translate(4 5)'))
    s.add(path(hand, fill=glove, stroke=INK, stroke_width=3, stroke_linejoin='round'))
    for d in ('M39,39 L39,50', 'M52,42 L52,52', 'M26,38 L26,50'):
        s.add(path(d, fill='none', stroke='#a8aec4', stroke_width=2.2, stroke_linecap='round'))
    s.add(path('M22,86 Q40,96 58,84 L62,92 Q40,104 18,94 Z', fill='#ff4f7a', stroke=INK, stroke_width=2.6,
               stroke_linejoin='round'))
    s.add(rect(16.5, 9, 3.5, 16, rx=1.7, fill='#ffffff'))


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


# ============================================================================= particles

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


# ============================================================================= main

def main():
    only = set(sys.argv[1:])
    info = read_images()
    skip = {'font', 'font_peq', 'font1'}
    missing = []
    for name, inf in info.items():
        if name in skip or (only and name not in only):
            continue
        fn = DRAW.get(name)
        if fn is None:
            missing.append(name)
            continue
        for k in range(inf['frames']):
            s = Svg(inf['w'], inf['h'])
            fn(s, k, inf)
            save(name if inf['frames'] == 1 else '%s_%d' % (name, k), s)
    print('wrote %d files' % len(WRITTEN))
    if missing:
        print('not drawn yet: ' + ' '.join(missing))


if __name__ == '__main__':
    main()

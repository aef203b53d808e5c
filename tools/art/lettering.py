"""Chunky outlined lettering drawn as paths from a small stroke alphabet, so no font
is needed and every image looks the same on every machine."""
from .geometry import arc
from .palette import INK
from .svg import f, g, path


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

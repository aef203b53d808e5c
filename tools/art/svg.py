"""Writing SVG: short numbers, elements, groups, transforms, gradients, the document.

The SVG is kept to what a small rasteriser handles well: paths, circles, ellipses,
rects, linear and radial gradients (bounding-box gradients use percentages), opacity
and transforms."""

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

"""Path geometry: arcs, stars, rounded polygons and rectangles, twinkles."""
import math

from .svg import f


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


def sparkle_path(cx, cy, r, thin=0.28):
    """A four-pointed twinkle."""
    k = r * thin
    return ('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' %
            (f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy), f(cx + k), f(cy + k), f(cx), f(cy + r),
             f(cx - k), f(cy + k), f(cx - r), f(cy), f(cx - k), f(cy - k), f(cx), f(cy - r)))

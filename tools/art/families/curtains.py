"""The two curtains drawn over every change of scene."""
from ..registry import image
from ..svg import circle, f, path, rect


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

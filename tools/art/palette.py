"""The colours every family shares, and mixing them."""

INK = '#3a2140'        # the outline colour used everywhere
INK_SOFT = '#5b3a63'   # fine marks inside a drawing (a clock's ticks)

# The body colour of each fruit kind (1 apple, 2 orange, 3 banana, 4 pear, 5 grapes,
# 6 blueberry, 7 strawberry); the tiles are told apart by these first.
FRUIT_COL = [None, '#f2343a', '#ff9a1f', '#ffd21f', '#8cc63f', '#9b59e6', '#3d8ef0', '#ff3f7f']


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

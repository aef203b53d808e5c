"""The roads of the four world maps, and where their level buttons stand on them.

    python3 -m tools.art.map_layout      rewrite the level buttons of data/scenes/room_mapaN.scene

Each map's road is a smooth curve through a few control points; its 35 level buttons are
spread along it at equal steps, the first level at the road's start. The scene files hold
the buttons' places (the game reads them from there) and the map backgrounds draw the road
through those places, so a button moved by hand in a scene file shows as drift in
`python3 -m tools.art --check` until the art is drawn again.
"""
import math
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
SCENES = os.path.join(ROOT, 'data', 'scenes')

RANGES = {1: (1, 35), 2: (21, 55), 3: (41, 75), 4: (66, 100)}

# Control points of each road, from its first level to its last (scene coordinates). The
# view is 512 x 910; the title ribbon takes the top 140 pixels.
ROUTES = {
    # A meadow stream of a road: four long sweeps, each with a wobble, joined by wide bends.
    1: [(40, 835), (150, 815), (260, 845), (370, 815), (450, 770), (440, 700), (330, 670), (220, 700),
        (110, 670), (60, 600), (110, 530), (220, 545), (330, 515), (440, 490), (450, 410), (340, 380),
        (230, 405), (120, 380), (55, 310), (110, 240), (220, 260), (330, 230), (450, 205)],
    # The orchard's road winds inward, round and round to the great tree in the middle.
    2: [(40, 845), (250, 845), (440, 835), (470, 700), (465, 480), (455, 260), (300, 215), (150, 215),
        (50, 290), (45, 500), (60, 700), (190, 735), (330, 725), (370, 590), (365, 420), (300, 330),
        (190, 340), (150, 450), (175, 570), (240, 600)],
    # The forest's road climbs the hillside in long diagonal switchbacks.
    3: [(40, 860), (250, 800), (445, 745), (455, 660), (250, 650), (60, 600), (55, 515), (250, 510),
        (450, 465), (455, 380), (250, 370), (60, 330), (60, 250), (250, 230), (450, 200)],
    # The road up the peaks: wide bends at the foot, ever narrower toward the summit.
    4: [(40, 850), (256, 860), (450, 835), (455, 735), (256, 705), (70, 690), (75, 590), (256, 565),
        (430, 540), (425, 450), (256, 430), (110, 420), (120, 335), (256, 315), (380, 290), (360, 215),
        (256, 190)],
}

BUTTONS = 35


def catmull_rom(points, per_segment=24):
    """A smooth curve through the points: a polyline of many short steps."""
    p = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(p) - 2):
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        for k in range(per_segment):
            t = k / float(per_segment)
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2 +
                                    (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in (0, 1)))
    out.append(points[-1])
    return out


def spread(line, n):
    """n points at equal steps of arc length along a polyline, both ends included."""
    lengths = [0.0]
    for a, b in zip(line, line[1:]):
        lengths.append(lengths[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    out, j = [], 0
    for i in range(n):
        want = lengths[-1] * i / (n - 1)
        while j < len(line) - 2 and lengths[j + 1] < want:
            j += 1
        seg = lengths[j + 1] - lengths[j]
        t = 0 if seg == 0 else (want - lengths[j]) / seg
        a, b = line[j], line[j + 1]
        out.append((round(a[0] + (b[0] - a[0]) * t), round(a[1] + (b[1] - a[1]) * t)))
    return out


def route_buttons(n):
    return spread(catmull_rom(ROUTES[n]), BUTTONS)


BUTTON_LINE = re.compile(r'^ir_a_(\d+)\s+(-?\d+(?:\.\d+)?)\s+(-?\d+(?:\.\d+)?)\s*$')


def scene_buttons(n, folder=SCENES):
    """The button centres that the scene file of map n holds, in level order."""
    out = {}
    with open(os.path.join(folder, 'room_mapa%d.scene' % n)) as fh:
        for line in fh:
            m = BUTTON_LINE.match(line.strip())
            if m:
                out[int(m.group(1))] = (float(m.group(2)), float(m.group(3)))
    first, last = RANGES[n]
    return [out[k] for k in range(first, last + 1) if k in out]


def write_scene_buttons(n, folder=SCENES):
    p = os.path.join(folder, 'room_mapa%d.scene' % n)
    with open(p) as fh:
        lines = [l for l in fh.read().splitlines() if not BUTTON_LINE.match(l.strip())]
    first, _ = RANGES[n]
    at = next(i for i, l in enumerate(lines) if l.startswith('flecha_mapa'))
    buttons = ['ir_a_%d %d %d' % (first + i, x, y) for i, (x, y) in enumerate(route_buttons(n))]
    with open(p, 'w') as fh:
        fh.write('\n'.join(lines[:at] + buttons + lines[at:]) + '\n')


# The buttons' discs are 58 pixels across and take presses in their middle 44 x 44 (the
# box in images.txt): no two discs may touch, and no two boxes may overlap.
MIN_APART = 58
MIN_BOX_APART = 44


def main():
    bad = False
    for n in ROUTES:
        write_scene_buttons(n)
        pts = route_buttons(n)
        pairs = [(a, b) for i, a in enumerate(pts) for b in pts[i + 1:]]
        near = min(math.hypot(a[0] - b[0], a[1] - b[1]) for a, b in pairs)
        box = min(max(abs(a[0] - b[0]), abs(a[1] - b[1])) for a, b in pairs)
        print('room_mapa%d: %d buttons, nearest two %.0f px apart (boxes %.0f)' % (n, len(pts), near, box),
              file=sys.stderr)
        bad |= near < MIN_APART or box < MIN_BOX_APART
    if bad:
        sys.exit('some buttons stand too close: move the control points of ROUTES apart')


if __name__ == '__main__':
    main()

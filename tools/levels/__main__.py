"""Writes the hundred level scenes, or checks that the committed ones are what it makes.

    python3 -m tools.levels             write data/scenes/room1.scene .. room100.scene and put
                                        room1 .. room100 in order in data/scenes/scenes.txt
    python3 -m tools.levels --check     write nothing; fail if a committed level differs
    python3 -m tools.levels --stats     also print how the shapes are spread over the maps

Either way it first checks the journey as a whole (no two boards alike, at most 12 open and
50 mirror-symmetric boards, every piece back on every map, smaller boards on the last map).
"""
import argparse
import os
import sys

from .journey import LEVELS

SCENES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'scenes'))


MAPS = [(1, 24), (25, 45), (46, 70), (71, 100)]
MAX_OPEN, MAX_SYMMETRIC = 12, 50


def boards():
    return {n: build() for n, (lines, build) in enumerate(LEVELS, 1)}


def scenes(made=None):
    made = made or boards()
    return {'room%d' % n: made[n].scene(n, LEVELS[n - 1][0]) for n in made}


def journey_faults(made):
    """What the journey asks of its boards as a whole: no two with the same shape (but the
    open board, which a few levels lay their pieces on), few mirror images of themselves, the ledges, cages and breakable ledges back
    on every map, and the last map's boards smaller than the first's."""
    faults = []
    seen = {}
    for n, b in made.items():
        lay = b.solid_layout()
        if lay in seen and any(any(cell) for row in lay for cell in row):
            faults.append('level %d has the board of level %d' % (n, seen[lay]))
        seen.setdefault(lay, n)
    open_boards = [n for n, b in made.items() if not any(any(cell) for row in b.solid_layout() for cell in row)]
    if len(open_boards) > MAX_OPEN:
        faults.append('%d open boards (at most %d): %s' % (len(open_boards), MAX_OPEN, open_boards))
    mirrored = [n for n, b in made.items() if b.symmetric()]
    if len(mirrored) > MAX_SYMMETRIC:
        faults.append('%d mirror-symmetric boards (at most %d)' % (len(mirrored), MAX_SYMMETRIC))
    for i, (a, z) in enumerate(MAPS, 1):
        for what, codes in (('ledges', 'LR'), ('cages', 'JK'), ('breakable ledges', 'lr')):
            if not any(made[n].holds(codes) for n in range(max(a, 17), z + 1)):
                faults.append('map %d has no %s' % (i, what))
    mean = lambda a, z: sum(made[n].open_cells() for n in range(a, z + 1)) / (z - a + 1)
    if mean(*MAPS[3]) >= mean(*MAPS[0]):
        faults.append('map 4\'s boards (%.1f open cells) are not smaller than map 1\'s (%.1f)' % (
            mean(*MAPS[3]), mean(*MAPS[0])))
    return faults


def stats(made):
    """How the shapes are spread over the maps, as a table for docs/levels.md."""
    import collections
    out = ['| map | open cells a board | open boards | mirror-symmetric | with ledges | with cages | '
           'with breakable ledges | shapes |', '|---|---:|---:|---:|---:|---:|---:|---|']
    for i, (a, z) in enumerate(MAPS, 1):
        ns = range(a, z + 1)
        shapes = collections.Counter(part for n in ns for part in LEVELS[n - 1][1].shape.split(', ') if part)
        out.append('| %d (%d-%d) | %.1f | %d | %d | %d | %d | %d | %s |' % (
            i, a, z, sum(made[n].open_cells() for n in ns) / len(ns),
            sum(1 for n in ns if not any(any(c) for row in made[n].solid_layout() for c in row)),
            sum(1 for n in ns if made[n].symmetric()),
            sum(1 for n in ns if made[n].holds('LR')), sum(1 for n in ns if made[n].holds('JK')),
            sum(1 for n in ns if made[n].holds('lr')),
            ', '.join('%s %d' % kv for kv in sorted(shapes.items(), key=lambda kv: (-kv[1], kv[0])))))
    return '\n'.join(out)


def order(text):
    """The scene order with room1 .. room100 in place of whatever rooms it held."""
    names = [l.strip() for l in text.splitlines()]
    rooms = ['room%d' % n for n in range(1, len(LEVELS) + 1)]
    out, placed = [], False
    for name in names:
        if name.startswith('room') and name[4:].isdigit():
            if not placed:
                out += rooms
                placed = True
            continue
        out.append(name)
    if not placed:
        out += rooms
    return '\n'.join(out).rstrip('\n') + '\n'


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--check', action='store_true')
    ap.add_argument('--out', default=SCENES)
    ap.add_argument('--stats', action='store_true', help='print how the shapes are spread over the maps')
    a = ap.parse_args()
    built = boards()
    faults = journey_faults(built)
    for f in faults:
        print('journey: %s' % f, file=sys.stderr)
    if a.stats:
        print(stats(built))
    if faults:
        return 1
    made = scenes(built)
    list_path = os.path.join(a.out, 'scenes.txt')
    with open(list_path) as f:
        listed = f.read()
    wanted_order = order(listed)
    drift = []
    for name, text in made.items():
        path = os.path.join(a.out, name + '.scene')
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if a.check:
            drift.append(name)
        else:
            with open(path, 'w') as f:
                f.write(text)
    if wanted_order != listed:
        if a.check:
            drift.append('scenes.txt')
        else:
            with open(list_path, 'w') as f:
                f.write(wanted_order)
    if a.check and drift:
        print('levels differ from tools/levels: %s (run python3 -m tools.levels)' % ', '.join(drift), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())

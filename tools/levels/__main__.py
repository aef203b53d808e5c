"""Writes the hundred level scenes, or checks that the committed ones are what it makes.

    python3 -m tools.levels             write data/scenes/room1.scene .. room100.scene and put
                                        room1 .. room100 in order in data/scenes/scenes.txt
    python3 -m tools.levels --check     write nothing; fail if a committed level differs
"""
import argparse
import os
import sys

from .journey import LEVELS

SCENES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'scenes'))


def scenes():
    out = {}
    for n, (lines, build) in enumerate(LEVELS, 1):
        out['room%d' % n] = build().scene(n, lines)
    return out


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
    a = ap.parse_args()
    made = scenes()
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

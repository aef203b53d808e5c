"""Regenerates the game's images, or checks that the committed ones are what it makes.

    python3 -m tools.art                 draw every image listed in data/images/images.txt
    python3 -m tools.art NAME ...        draw only those images
    python3 -m tools.art --out DIR       write into DIR instead of data/images
    python3 -m tools.art --check         write nothing; fail if data/images differs
"""
import argparse
import importlib
import os
import pkgutil
import sys

from . import families
from .registry import DRAW, ListError, file_names, read_images
from .svg import Svg

IMAGES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'images'))

# Listed images the game draws itself from its typeface.
NOT_DRAWN = {'font', 'font_peq', 'font1'}


def load_families():
    for m in sorted(pkgutil.iter_modules(families.__path__), key=lambda m: m.name):
        importlib.import_module('%s.%s' % (families.__name__, m.name))


def render(listed, only):
    """name of file -> SVG text, for every listed image (or those in `only`)."""
    out = {}
    for name, info in listed.items():
        if name in NOT_DRAWN or (only and name not in only) or name not in DRAW:
            continue
        if info['sheet']:
            continue
        for k, file_name in enumerate(file_names(info)):
            s = Svg(info['w'], info['h'])
            DRAW[name](s, k, info)
            out[file_name] = s.text()
    return out


def problems_with_lists(listed, only):
    out = []
    wanted = [n for n in listed if n not in NOT_DRAWN and (not only or n in only)]
    out += ["'%s' is listed in images.txt but nothing draws it" % n for n in wanted if n not in DRAW]
    out += ["'%s' is listed as a sheet; the generator draws one file a frame" % n
            for n in wanted if n in DRAW and listed[n]['sheet']]
    out += ["'%s' is drawn but not listed in images.txt" % n for n in sorted(DRAW) if n not in listed]
    out += ["'%s' is not an image in images.txt" % n for n in sorted(only) if n not in listed]
    return out


def check(made, folder, whole):
    """What differs between the made files and those kept in `folder`."""
    out = []
    for file_name, text in sorted(made.items()):
        p = os.path.join(folder, file_name)
        if not os.path.exists(p):
            out.append('%s is missing' % file_name)
            continue
        with open(p, newline='') as fh:
            if fh.read() != text:
                out.append('%s differs from what the generator makes' % file_name)
    if whole:
        kept = sorted(os.path.relpath(os.path.join(d, n), folder)
                      for d, _, names in os.walk(folder) for n in names if n.endswith('.svg'))
        out += ['%s is not made by the generator' % n for n in kept if n not in made]
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(prog='python3 -m tools.art', description='Draws the game\'s images.')
    ap.add_argument('names', nargs='*', help='images to draw (all when none)')
    ap.add_argument('--images', default=IMAGES, help='the folder holding images.txt (default: data/images)')
    ap.add_argument('--out', help='where to write the SVGs (default: the images folder)')
    ap.add_argument('--check', action='store_true',
                    help='write nothing; fail when the images folder is not what the generator makes')
    a = ap.parse_args(argv)
    try:
        listed = read_images(os.path.join(a.images, 'images.txt'))
    except (OSError, ListError) as e:
        print('art: %s' % e, file=sys.stderr)
        return 2
    try:
        load_families()
    except ValueError as e:
        print('art: %s' % e, file=sys.stderr)
        return 2
    only = set(a.names)
    problems = problems_with_lists(listed, only)
    made = render(listed, only)
    if a.check:
        problems += check(made, a.images, not only)
        for p in problems:
            print('art: %s' % p, file=sys.stderr)
        if problems:
            print('art: run  python3 -m tools.art  from the repository root and commit data/images',
                  file=sys.stderr)
            return 1
        print('art: %d files are what the generator makes' % len(made))
        return 0
    out = a.out or a.images
    for file_name, text in made.items():
        p = os.path.join(out, file_name)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, 'w', newline='') as fh:
            fh.write(text)
    print('wrote %d files' % len(made))
    for p in problems:
        print('art: %s' % p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())

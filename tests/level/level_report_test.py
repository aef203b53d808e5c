#!/usr/bin/env python3
"""The report's stars are the ones the game saves: a won level whose clock earned fewer than
three stars is played by the report, then again to its result save, and the two agree."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tools'))
import level_report  # noqa: E402


def saved_stars(kivaro, level, seed, player, frames):
    with tempfile.TemporaryDirectory(prefix='kivaro-stars-') as tmp:
        subprocess.run([kivaro] + level_report.run_args(level, seed, player, frames) + ['--save-dir', tmp],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(tmp, 'kivaro.ini')) as f:
            for line in f:
                key, _, value = line.partition('=')
                if key.strip() == 'estrellas_nivel_%d' % level:
                    return int(float(value))
    return None


def main():
    kivaro = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'kivaro')
    compared = []
    # Slow players on long levels, until a win of one and one of two stars has been seen.
    for level in (36, 63, 78, 96, 30, 43, 45, 70):
        for player in ('casual', 'beginner'):
            for seed in (1, 2, 3):
                r = level_report.play(kivaro, level, seed, player)
                if r['end'] != 'won' or r['stars'] == 3 or r['stars'] in [c[1] for c in compared]:
                    continue
                saved = saved_stars(kivaro, level, seed, player, r['frame'] + 3000)
                print('level %d %s seed %d: %.0f s, the report says %d stars, the save %s' % (
                    level, player, seed, r['seconds'], r['stars'], saved))
                if saved != r['stars']:
                    return 1
                compared.append((level, r['stars']))
                if len(compared) == 2:
                    return 0
    print('no win of fewer than three stars was found to compare: %s' % compared)
    return 1 if not compared else 0


if __name__ == '__main__':
    sys.exit(main())

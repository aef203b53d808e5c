#!/usr/bin/env python3
"""How winnable every level is, and how long it takes: plays each level headless with the
autoplay's players and K seeds.

    tools/level_report.py [--player P ...] [--seeds K] [--levels 1-100] [--jobs N]
                          [--markdown docs/levels.md] [--plot docs/levels.svg] [--kivaro build/kivaro]

P is `machine` (the autoplay's longest chains at a machine's pace, the default) or a player at
a person's pace: `expert`, `purposeful`, `casual`, `beginner` (`--player all` for the four).
Each run is `kivaro --headless --level N --seed S --autoplay[-player P] --until-end`, one
process each, as many at once as --jobs (default: every core, at most 8). A run that neither
wins nor loses within 600 s of its clock is counted open. Per level and player it reports the
win rate, the median and 90th percentile of the clock of the wins, the stars the game gave the
wins (the ones its result save writes), the losses in the first 15 s and the open runs (with
how many of them had two or fewer jellies left). --markdown writes the tables into a page,
between its report markers; --plot draws the players' win rates and median clocks along the
levels. Exits 1 when a machine run stays open or a level is won by the machine in fewer than
--min-wins of its seeds.
"""
import argparse
import concurrent.futures as cf
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
MAPS = [(1, 24), (25, 45), (46, 70), (71, 100)]
PLAYERS = ['expert', 'purposeful', 'casual', 'beginner']
OPEN_SECONDS = 600
EARLY_SECONDS = 15
# The objectives, the curtains and a balloon come before the clock starts: a little over
# 600 s of frames, so that a run still going is open past 600 s of its clock.
FRAMES = (OPEN_SECONDS + 30) * 60
COLOURS = {'machine': '#555555', 'expert': '#2a6fd0', 'purposeful': '#3a8a38', 'casual': '#e08a1e',
           'beginner': '#d0452a'}


def run_args(level, seed, player, frames=FRAMES):
    pilot = ['--autoplay'] if player == 'machine' else ['--autoplay-player', player]
    return ['--data-dir', os.path.join(ROOT, 'data'), '--headless', '--level', str(level), '--seed', str(seed)] + \
        pilot + ['--frames', str(frames)]


def play(kivaro, level, seed, player='machine'):
    """One run to the level's end: the clock, the stars the game gave and how it ended."""
    with tempfile.TemporaryDirectory(prefix='kivaro-report-') as tmp:
        dump = os.path.join(tmp, 'dump.json')
        cmd = [kivaro] + run_args(level, seed, player) + ['--until-end', '--save-dir', tmp, '--dump', dump]
        p = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if p.returncode != 0:
            return {'level': level, 'seed': seed, 'player': player, 'end': 'error', 'why': p.stderr.strip()}
        with open(dump) as f:
            d = json.load(f)
    g = d['globals']
    end = d.get('level_end') or 'open'
    seconds = g.get('segundos_barra', 0) or 0
    if end == 'open' or seconds <= 0:
        seconds = max(seconds, d.get('level_frames', d['frame']) / 60)
    jelly = sum(1 for e in d.get('entities', []) if e.get('kind') == 'gelatina')
    return {'level': level, 'seed': seed, 'player': player, 'end': end, 'frame': d['frame'], 'score': d['score'],
            'seconds': seconds,
            'stars': int(g.get('estrellas', 0)) if end == 'won' else 0, 'jelly': jelly}


def percentile(xs, q):
    if not xs:
        return 0
    xs = sorted(xs)
    k = (len(xs) - 1) * q
    lo = int(k)
    hi = min(lo + 1, len(xs) - 1)
    return xs[lo] + (xs[hi] - xs[lo]) * (k - lo)


def summarise(runs):
    wins = [r for r in runs if r['end'] == 'won']
    clocks = [r['seconds'] for r in wins]
    open_runs = [r for r in runs if r['end'] in ('open', 'error')]
    return {
        'runs': len(runs),
        'wins': len(wins),
        'rate': len(wins) / max(len(runs), 1),
        'median': percentile(clocks, 0.5),
        'p90': percentile(clocks, 0.9),
        'stars': {k: sum(1 for r in wins if r['stars'] == k) for k in (3, 2, 1)},
        'early': sum(1 for r in runs if r['end'] == 'lost' and r['seconds'] < EARLY_SECONDS),
        'open': len(open_runs),
        'open_few_jelly': sum(1 for r in open_runs if r.get('jelly', 99) <= 2),
        'errors': sum(1 for r in runs if r['end'] == 'error'),
    }


def map_of(n):
    for i, (a, b) in enumerate(MAPS, 1):
        if a <= n <= b:
            return i
    return 0


def thirds(ns):
    k = len(ns) // 3
    return ns[:k], ns[len(ns) - k:]


def maps_table(levels, per, players):
    out = ['| player | map | levels | win rate | lowest level win rate | median clock of the wins | '
           'first third / last third | lost in 15 s | open after 600 s |',
           '|---|---|---|---:|---:|---:|---:|---:|---:|']
    for p in players:
        for i, (a, b) in enumerate(MAPS, 1):
            ns = [n for n in levels if a <= n <= b]
            if not ns:
                continue
            s = [per[p][n] for n in ns]
            runs = sum(x['runs'] for x in s)
            wins = sum(x['wins'] for x in s)
            lowest = min(s, key=lambda x: x['rate'])
            lowest_n = ns[s.index(lowest)]
            first, last = thirds(ns)
            won = lambda part: [per[p][n]['median'] for n in part if per[p][n]['wins']] or [0]
            f, l = statistics.median(won(first)), statistics.median(won(last))
            med = statistics.median(won(ns))
            out.append('| %s | %d | %d-%d | %.0f %% | %.0f %% (%d) | %.0f s | %.0f s / %.0f s | %d | %d |' % (
                p, i, a, b, 100.0 * wins / max(runs, 1), 100 * lowest['rate'], lowest_n, med, f, l,
                sum(x['early'] for x in s), sum(x['open'] for x in s)))
    return '\n'.join(out)


def level_table(levels, per, players, shapes):
    head = '| level | board |' + ''.join(' %s: wins, median (p90) s, stars 3/2/1 |' % p for p in players)
    out = [head, '|---:|---|' + '---|' * len(players)]
    for n in levels:
        cells = []
        for p in players:
            s = per[p][n]
            extra = ''
            if s['early']:
                extra += ', %d lost early' % s['early']
            if s['open']:
                extra += ', %d open' % s['open']
            cells.append(' %d/%d, %.0f (%.0f), %d/%d/%d%s |' % (
                s['wins'], s['runs'], s['median'], s['p90'], s['stars'][3], s['stars'][2], s['stars'][1], extra))
        out.append('| %d | %s |%s' % (n, shapes.get(n, ''), ''.join(cells)))
    return '\n'.join(out)


def hardness(per, n):
    """How hard a level is to a person: the casual and the purposeful players' median clocks
    of their wins, over the casual player's win rate."""
    c, p = per['casual'][n], per['purposeful'][n]
    return (c['median'] + p['median']) / 2 / max(c['rate'], 0.2)


def checks(levels, per, players):
    """What the journey asks of the players, each with what was measured."""
    out = []

    def line(ok, text):
        out.append('- %s %s' % ('yes:' if ok else '**no**:', text))

    if 'purposeful' in players:
        for i, ((a, b), want) in enumerate(zip(MAPS, (90, 85, 80, 75)), 1):
            ns = [n for n in levels if a <= n <= b]
            if ns:
                rate = 100.0 * sum(per['purposeful'][n]['wins'] for n in ns) / max(
                    sum(per['purposeful'][n]['runs'] for n in ns), 1)
                line(rate >= want, 'the purposeful player wins %.1f %% of map %d (at least %d %%)' % (rate, i, want))
    if 'casual' in players:
        low = [n for n in levels if per['casual'][n]['rate'] < 0.4]
        line(not low, 'the casual player wins every level in at least 40 %% of its seeds%s' % (
            '' if not low else ' (not: %s)' % ', '.join('%d (%d/%d)' % (n, per['casual'][n]['wins'],
                                                                         per['casual'][n]['runs']) for n in low)))
    # The beginner loses too often for its clock to tell a level's length.
    for p in [q for q in players if q != 'beginner']:
        for i, (a, b) in enumerate(MAPS, 1):
            ns = [n for n in levels if a <= n <= b]
            first, last = thirds(ns)
            first = [n for n in first if per[p][n]['wins']]
            last = [n for n in last if per[p][n]['wins']]
            if not first or not last:
                continue
            f = statistics.median(per[p][n]['median'] for n in first)
            l = statistics.median(per[p][n]['median'] for n in last)
            line(l > f, 'the %s player\'s median clock on map %d rises from %.0f s (first third) to %.0f s '
                        '(last third)' % (p, i, f, l))
    if 'casual' in players and 'purposeful' in players:
        for i, (a, b) in enumerate(MAPS, 1):
            ns = [n for n in levels if a <= n <= b]
            if len(ns) < 2:
                continue
            hardest = max(ns, key=lambda n: hardness(per, n))
            line(hardest in ns[-2:], 'map %d\'s hardest level is %d (%.0f), %s' % (
                i, hardest, hardness(per, hardest),
                'its last or next to last' if hardest in ns[-2:] else 'not its last or next to last'))
    runs = sum(per[p][n]['runs'] for p in players for n in levels)
    few = sum(per[p][n]['open_few_jelly'] for p in players for n in levels)
    line(few == 0, '%d runs open after %d s with two or fewer jellies left' % (few, OPEN_SECONDS))
    early = sum(per[p][n]['early'] for p in players for n in levels)
    line(early <= 0.01 * runs, '%d of %d runs (%.2f %%) lost in the first %d s' % (
        early, runs, 100.0 * early / max(runs, 1), EARLY_SECONDS))
    return '\n'.join(out)


def plot(levels, per, players, path):
    """Two panels along the levels: each player's win rate, and its median clock of the wins."""
    W, L, R, T, G, Bm, ph = 960, 56, 24, 30, 46, 40, 200
    H = T + ph + G + ph + Bm + 20
    pw = W - L - R
    n0, n1 = min(levels), max(levels)
    bw = pw / max(n1 - n0 + 1, 1)
    x = lambda n: L + (n - n0) * bw + bw / 2
    smax = max([per[p][n]['median'] for p in players for n in levels] + [60])
    smax = (int(smax / 60) + 1) * 60
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'font-family="sans-serif" font-size="12">' % (W, H, W, H),
           '<rect width="100%" height="100%" fill="#ffffff"/>']
    tops = [T, T + ph + G]
    for top, title in zip(tops, ['wins in %d seeds' % max(per[players[0]][n]['runs'] for n in levels),
                                 'median clock of the wins']):
        out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#333333"/>' % (L, top, pw, ph))
        out.append('<text x="%d" y="%d" text-anchor="end" fill="#333333">%s</text>' % (L + pw, top - 8, title))
        for a, b in MAPS[1:]:
            if n0 < a <= n1:
                xa = L + (a - n0) * bw
                out.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#bbbbbb" stroke-dasharray="4 3"/>'
                           % (xa, top, xa, top + ph))
    for i, (a, b) in enumerate(MAPS, 1):
        if a <= n1 and b >= n0:
            out.append('<text x="%.1f" y="%d" text-anchor="middle" fill="#666666">map %d</text>'
                       % ((x(max(a, n0)) + x(min(b, n1))) / 2, T - 8, i))
    for k in range(5):
        y = T + ph - k / 4 * ph
        out.append('<text x="%d" y="%.1f" text-anchor="end">%d%%</text>' % (L - 6, y + 4, k * 25))
        y = tops[1] + ph - k / 4 * ph
        out.append('<text x="%d" y="%.1f" text-anchor="end">%d s</text>' % (L - 6, y + 4, smax * k / 4))
    for p in players:
        c = COLOURS.get(p, '#000000')
        pts = ' '.join('%.1f,%.1f' % (x(n), T + ph - per[p][n]['rate'] * ph) for n in levels)
        out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="1.6"/>' % (pts, c))
        # A level without a win has no clock: the line breaks there.
        runs_of_wins, run = [], []
        for n in levels:
            if per[p][n]['wins']:
                run.append(n)
            elif run:
                runs_of_wins.append(run)
                run = []
        runs_of_wins += [run] if run else []
        for part in runs_of_wins:
            pts = ' '.join('%.1f,%.1f' % (x(n), tops[1] + ph - per[p][n]['median'] / smax * ph) for n in part)
            out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="1.6"/>' % (pts, c))
    for n in levels:
        if n == n0 or n % 10 == 0:
            out.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (x(n), tops[1] + ph + 16, n))
    lx = L
    for p in players:
        out.append('<rect x="%d" y="%d" width="14" height="4" fill="%s"/>' % (lx, H - 18, COLOURS.get(p, '#000')))
        out.append('<text x="%d" y="%d">%s</text>' % (lx + 18, H - 12, p))
        lx += 110
    out.append('</svg>')
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


def level_range(text):
    out = []
    for part in text.split(','):
        a, _, b = part.partition('-')
        out += range(int(a), int(b or a) + 1)
    return out


def board_shapes():
    """The shape of each level's board, as the journey names it ('' where it does not)."""
    try:
        sys.path.insert(0, ROOT)
        from tools.levels.journey import LEVELS
        return {n: getattr(build, 'shape', '') for n, (lines, build) in enumerate(LEVELS, 1)}
    except Exception:  # the report works on any build of the levels
        return {}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--player', action='append', help='machine, expert, purposeful, casual, beginner or all')
    ap.add_argument('--seeds', type=int, default=20)
    ap.add_argument('--levels', type=level_range, default=list(range(1, 101)))
    ap.add_argument('--jobs', type=int, default=min(os.cpu_count() or 1, 8))
    ap.add_argument('--kivaro', default=os.path.join(ROOT, 'build', 'kivaro'))
    ap.add_argument('--markdown', help='write the tables into this page, between its report markers')
    ap.add_argument('--plot', help='draw the plot into this SVG file')
    ap.add_argument('--json', help='write every run into this file')
    ap.add_argument('--from-json', help='report the runs of this file (written by --json) instead of playing')
    ap.add_argument('--min-wins', type=int, help='wins a level needs of the machine (default: a quarter of the seeds)')
    a = ap.parse_args()

    players = []
    for p in a.player or ['machine']:
        for q in (PLAYERS if p == 'all' else [p]):
            if q not in ['machine'] + PLAYERS:
                ap.error('no player is named %r' % q)
            if q not in players:
                players.append(q)
    if a.min_wins is None:
        a.min_wins = (a.seeds + 3) // 4
    jobs = [(n, s, p) for p in players for n in a.levels for s in range(1, a.seeds + 1)]
    runs = {p: {n: [] for n in a.levels} for p in players}
    if a.from_json:
        with open(a.from_json) as f:
            for r in json.load(f):
                if r['player'] in runs and r['level'] in runs[r['player']] and r['seed'] <= a.seeds:
                    runs[r['player']][r['level']].append(r)
        jobs = []
    # A copy of the program, so that a build while the report runs changes nothing under it.
    keep = tempfile.TemporaryDirectory(prefix='kivaro-report-bin-')
    kivaro = os.path.join(keep.name, 'kivaro')
    if jobs:
        shutil.copy2(a.kivaro, kivaro)
    done = 0
    with cf.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = [pool.submit(play, kivaro, n, s, p) for n, s, p in jobs]
        for fut in cf.as_completed(futures):
            r = fut.result()
            runs[r['player']][r['level']].append(r)
            done += 1
            if sys.stderr.isatty() or done % 200 == 0 or done == len(jobs):
                print('\rruns %d/%d' % (done, len(jobs)), end='', file=sys.stderr, flush=True)
    if jobs:
        print(file=sys.stderr)
    per = {p: {n: summarise(runs[p][n]) for n in a.levels} for p in players}
    for p in players:
        for n in a.levels:
            for r in runs[p][n]:
                if r['end'] == 'error':
                    print('level %d seed %d %s: %s' % (n, r['seed'], p, r['why']), file=sys.stderr)
    if a.json:
        with open(a.json, 'w') as f:
            json.dump([r for p in players for n in a.levels for r in runs[p][n]], f)
    text = '\n\n'.join([checks(a.levels, per, players), maps_table(a.levels, per, players),
                        level_table(a.levels, per, players, board_shapes())])
    print(text)
    if a.markdown:
        write_page(a.markdown, text, a.seeds)
    if a.plot:
        plot(a.levels, per, players, a.plot)
    if 'machine' in players:
        bad = [n for n in a.levels if per['machine'][n]['open'] or per['machine'][n]['wins'] < a.min_wins]
        if bad:
            print('levels below %d wins or with runs that never ended: %s' % (a.min_wins, ', '.join(map(str, bad))),
                  file=sys.stderr)
            return 1
    return 0 if not any(per[p][n]['errors'] for p in players for n in a.levels) else 1


BEGIN, END = '<!-- report: begin -->', '<!-- report: end -->'


def write_page(path, text, seeds):
    block = '%s\n%d seeds a level and player; a run still going after %d s of its clock is open.\n\n%s\n%s' % (
        BEGIN, seeds, OPEN_SECONDS, text, END)
    old = open(path).read() if os.path.exists(path) else '%s\n%s\n' % (BEGIN, END)
    if BEGIN in old and END in old:
        new = old[:old.index(BEGIN)] + block + old[old.index(END) + len(END):]
    else:
        new = old.rstrip('\n') + '\n\n' + block + '\n'
    with open(path, 'w') as f:
        f.write(new)


if __name__ == '__main__':
    sys.exit(main())

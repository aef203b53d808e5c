#!/usr/bin/env python3
"""How winnable every level is: plays each level headless with the autoplay and K seeds.

    tools/level_report.py [--seeds K] [--levels 1-100] [--jobs N] [--markdown docs/levels.md]
                          [--plot docs/levels.svg] [--kivaro build/kivaro]

Each run is `kivaro --headless --level N --seed S --autoplay --until-end --frames 30000`, one
process each, as many at once as --jobs (default: every core). Prints per level the wins, the
median score, the median seconds on the clock of the wins and the stars of the wins, with a
progress line on stderr while it runs; --markdown writes the table into a page, --plot draws
the win rate and the median seconds along the levels as an SVG. Exits 1 when a run neither
wins nor loses within the frames, or a level is won in fewer than --min-wins of its seeds.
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
FRAMES = 30000


def stars_for(seconds):
    """The star rating of a level that took `seconds`: 3 up to 132, 2 up to 322, else 1."""
    return 3 if seconds <= 132 else 2 if seconds <= 322 else 1


def play(kivaro, level, seed):
    with tempfile.TemporaryDirectory(prefix='kivaro-report-') as tmp:
        dump = os.path.join(tmp, 'dump.json')
        cmd = [kivaro, '--data-dir', os.path.join(ROOT, 'data'), '--headless', '--level', str(level), '--seed', str(seed), '--autoplay', '--until-end',
               '--frames', str(FRAMES), '--save-dir', tmp, '--dump', dump]
        p = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if p.returncode != 0:
            return {'level': level, 'seed': seed, 'end': 'error', 'why': p.stderr.strip()}
        with open(dump) as f:
            d = json.load(f)
    g = d['globals']
    end = d.get('level_end') or 'neither'
    frames = d.get('level_frames', d['frame'])
    clock = g.get('segundos_barra', 0) or 0
    seconds = clock if clock > 0 else frames / 60
    stars = int(g.get('estrellas', 0)) if clock > 0 else stars_for(seconds)
    return {'level': level, 'seed': seed, 'end': end, 'score': d['score'], 'seconds': seconds,
            'stars': stars if end == 'won' else 0}


def summarise(runs):
    wins = [r for r in runs if r['end'] == 'won']
    med = lambda xs: statistics.median(xs) if xs else 0
    return {
        'runs': len(runs),
        'wins': len(wins),
        'stuck': sum(1 for r in runs if r['end'] in ('neither', 'error')),
        'score': med([r['score'] for r in runs if 'score' in r]),
        'seconds': med([r['seconds'] for r in wins]),
        'stars': {k: sum(1 for r in wins if r['stars'] == k) for k in (3, 2, 1)},
    }


def table(levels, per):
    out = ['| level | wins | median score | median seconds (wins) | stars of the wins (3/2/1) | stuck |',
           '|---:|---:|---:|---:|:---:|---:|']
    for n in levels:
        s = per[n]
        out.append('| %d | %d/%d | %d | %.0f | %d/%d/%d | %d |' % (
            n, s['wins'], s['runs'], s['score'], s['seconds'], s['stars'][3], s['stars'][2], s['stars'][1],
            s['stuck']))
    return '\n'.join(out)


def maps_table(levels, per):
    out = ['| map | levels | win rate | mean of the median seconds |', '|---|---|---:|---:|']
    for i, (a, b) in enumerate(MAPS, 1):
        ns = [n for n in levels if a <= n <= b]
        if not ns:
            continue
        runs = sum(per[n]['runs'] for n in ns)
        wins = sum(per[n]['wins'] for n in ns)
        secs = statistics.mean(per[n]['seconds'] for n in ns)
        out.append('| %d | %d-%d | %.0f %% | %.0f |' % (i, a, b, 100.0 * wins / max(runs, 1), secs))
    return '\n'.join(out)


def plot(levels, per, path):
    """Win rate (bars) and median seconds of the wins (line) along the levels."""
    W, H, L, R, T, Bm = 900, 360, 56, 56, 30, 40
    pw, ph = W - L - R, H - T - Bm
    n0, n1 = min(levels), max(levels)
    span = max(n1 - n0 + 1, 1)
    bw = pw / span
    smax = max([per[n]['seconds'] for n in levels] + [60])
    smax = (int(smax / 60) + 1) * 60
    x = lambda n: L + (n - n0) * bw
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'font-family="sans-serif" font-size="12">' % (W, H, W, H),
           '<rect width="100%" height="100%" fill="#ffffff"/>']
    for a, b in MAPS[1:]:
        if n0 < a <= n1:
            out.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#bbbbbb" stroke-dasharray="4 3"/>'
                       % (x(a), T, x(a), T + ph))
    for i, (a, b) in enumerate(MAPS, 1):
        if a <= n1 and b >= n0:
            out.append('<text x="%.1f" y="%d" text-anchor="middle" fill="#666666">map %d</text>'
                       % ((x(max(a, n0)) + x(min(b, n1) + 1)) / 2, T - 10, i))
    for n in levels:
        s = per[n]
        rate = s['wins'] / max(s['runs'], 1)
        h = rate * ph
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#7cc47a"/>'
                   % (x(n) + 0.5, T + ph - h, max(bw - 1, 0.5), h))
    pts = ' '.join('%.1f,%.1f' % (x(n) + bw / 2, T + ph - per[n]['seconds'] / smax * ph) for n in levels)
    out.append('<polyline points="%s" fill="none" stroke="#d0452a" stroke-width="2"/>' % pts)
    out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#333333"/>' % (L, T, pw, ph))
    for k in range(0, 5):
        y = T + ph - k / 4 * ph
        out.append('<text x="%d" y="%.1f" text-anchor="end" fill="#3a8a38">%d%%</text>' % (L - 6, y + 4, k * 25))
        out.append('<text x="%d" y="%.1f" fill="#d0452a">%d s</text>' % (L + pw + 6, y + 4, smax * k / 4))
    for n in levels:
        if n == n0 or n % 10 == 0:
            out.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (x(n) + bw / 2, T + ph + 16, n))
    out.append('<text x="%d" y="%d" fill="#3a8a38">wins (bars)</text>' % (L, H - 6))
    out.append('<text x="%d" y="%d" fill="#d0452a">median seconds of the wins (line)</text>' % (L + 110, H - 6))
    out.append('</svg>')
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


def level_range(text):
    a, _, b = text.partition('-')
    return list(range(int(a), int(b or a) + 1))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--seeds', type=int, default=20)
    ap.add_argument('--levels', type=level_range, default=list(range(1, 101)))
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 1)
    ap.add_argument('--kivaro', default=os.path.join(ROOT, 'build', 'kivaro'))
    ap.add_argument('--markdown', help='write the tables into this page, between its report markers')
    ap.add_argument('--plot', help='draw the plot into this SVG file')
    ap.add_argument('--min-wins', type=int, help='wins a level needs (default: a quarter of the seeds)')
    a = ap.parse_args()

    if a.min_wins is None:
        a.min_wins = (a.seeds + 3) // 4
    jobs = [(n, s) for n in a.levels for s in range(1, a.seeds + 1)]
    # A copy of the program, so that a build while the report runs changes nothing under it.
    keep = tempfile.TemporaryDirectory(prefix='kivaro-report-bin-')
    kivaro = os.path.join(keep.name, 'kivaro')
    shutil.copy2(a.kivaro, kivaro)
    runs = {n: [] for n in a.levels}
    done = 0
    with cf.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = [pool.submit(play, kivaro, n, s) for n, s in jobs]
        for fut in cf.as_completed(futures):
            r = fut.result()
            runs[r['level']].append(r)
            done += 1
            finished = sum(1 for n in a.levels if len(runs[n]) == a.seeds)
            if sys.stderr.isatty() or done % 50 == 0 or done == len(jobs):
                print('\rruns %d/%d, levels %d/%d' % (done, len(jobs), finished, len(a.levels)), end='',
                      file=sys.stderr, flush=True)
    print(file=sys.stderr)
    per = {n: summarise(runs[n]) for n in a.levels}
    for n in a.levels:
        for r in runs[n]:
            if r['end'] == 'error':
                print('level %d seed %d: %s' % (n, r['seed'], r['why']), file=sys.stderr)
    text = maps_table(a.levels, per) + '\n\n' + table(a.levels, per)
    print(text)
    if a.markdown:
        write_page(a.markdown, text, a.seeds)
    if a.plot:
        plot(a.levels, per, a.plot)
    bad = [n for n in a.levels if per[n]['stuck'] or per[n]['wins'] < a.min_wins]
    if bad:
        print('levels below %d wins or with runs that never ended: %s' % (a.min_wins, ', '.join(map(str, bad))),
              file=sys.stderr)
        return 1
    return 0


BEGIN, END = '<!-- report: begin -->', '<!-- report: end -->'


def write_page(path, text, seeds):
    block = '%s\n%d seeds a level, up to %d frames a run.\n\n%s\n%s' % (BEGIN, seeds, FRAMES, text, END)
    old = open(path).read() if os.path.exists(path) else '%s\n%s\n' % (BEGIN, END)
    if BEGIN in old and END in old:
        new = old[:old.index(BEGIN)] + block + old[old.index(END) + len(END):]
    else:
        new = old.rstrip('\n') + '\n\n' + block + '\n'
    with open(path, 'w') as f:
        f.write(new)


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Presses a point of a window several times under Xvfb and tells, for each press, between
which two captures its pressed look first showed (ms after the press event was sent).
Usage: tools/press/latency.py WINDOW NAME X Y W H TRIALS  (X, Y: the press, in window pixels;
W, H: the area watched around it)"""
import struct, subprocess, sys, time

def grab(win):
    a = time.monotonic()
    raw = subprocess.run(['xwd', '-id', win, '-silent'], capture_output=True).stdout
    b = time.monotonic()
    h = struct.unpack('>25I', raw[:100])
    off = h[0] + h[19] * 12
    return (a + b) / 2, (h[4], h[5], h[12], raw[off:])

def region(img, x0, y0, w, h):
    width, height, bpl, data = img
    return b''.join(data[y * bpl + 4 * max(0, x0): y * bpl + 4 * min(width, x0 + w)]
                    for y in range(max(0, y0), min(height, y0 + h)))

def changed(a, b):
    return sum(1 for i in range(0, min(len(a), len(b)), 4)
               if abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2]) > 90)

win, name = sys.argv[1], sys.argv[2]
x, y, w, h, trials = (int(v) for v in sys.argv[3:8])
x0, y0 = x - w // 2, y - h // 2
subprocess.run(['xdotool', 'mousemove', '--window', win, str(x), str(y)])
results = []
for trial in range(trials):
    time.sleep(0.5)
    _, img = grab(win)
    base = region(img, x0, y0, w, h)
    noise = 0
    for _ in range(4):
        time.sleep(0.02)
        noise = max(noise, changed(base, region(grab(win)[1], x0, y0, w, h)))
    threshold = noise + 400
    subprocess.run(['xdotool', 'mousedown', '1'])
    t0 = time.monotonic()  # the event is with the X server once xdotool returns
    before, after = 0.0, None
    while time.monotonic() - t0 < 0.4:
        t, img = grab(win)
        if changed(base, region(img, x0, y0, w, h)) > threshold:
            after = t - t0
            break
        before = t - t0
    subprocess.run(['xdotool', 'mouseup', '1'])
    results.append((max(0.0, before), after))
shown = ['%.0f-%s' % (b * 1000, 'never' if a is None else '%.0f' % (a * 1000)) for b, a in results]
firsts = sorted(a for _, a in results if a is not None)
print('%-14s first seen between (ms): %s   median upper bound %.0f ms = %.1f frames' % (
    name, ' '.join(shown), firsts[len(firsts) // 2] * 1000 if firsts else -1,
    firsts[len(firsts) // 2] * 60 if firsts else -1))

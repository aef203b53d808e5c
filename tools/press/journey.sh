#!/bin/bash
# Plays from the title menu to level 1's balloon in a window, pressing every button met on the
# way with the mouse (xdotool), and says for each press between which two captures of the
# window (xwd) its pressed look first showed. Needs an X display (DISPLAY, e.g. Xvfb :57
# -screen 0 600x1000x24) and the program built in build/.
#
#     tools/press/journey.sh [PASSES]
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
passes=${1:-3}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
m() { python3 "$here/latency.py" "$W" "$@"; }
for pass in $(seq 1 "$passes"); do
  [ -n "$pid" ] && kill $pid 2>/dev/null && sleep 0.5
  rm -rf "$work/save"; mkdir -p "$work/save"
  "$root/build/kivaro" --scene menu --save-dir "$work/save" --scale 1 > "$work/log" 2>&1 &
  pid=$!
  sleep 4
  W=$(xdotool search --name 'Kivaro' | head -1)
  # The trophy and the podium open the window's own card of the game services, which a
  # tap closes.
  m achievements 150 700 100 100 1
  sleep 0.5; xdotool mousemove --window "$W" 256 690 click 1; sleep 0.8
  m leaderboards 362 700 100 100 1
  sleep 0.5; xdotool mousemove --window "$W" 256 690 click 1; sleep 0.8
  if [ "$pass" = 1 ]; then m share 190 790 80 80 4; fi
  m help 320 790 80 80 1
  sleep 0.5; xdotool mousemove --window "$W" 256 700 click 1; sleep 0.8   # the credits close
  m play 256 560 190 100 1
  sleep 6.5                                                               # the go button comes in
  m help-go 256 830 150 80 1
  sleep 2.5
  m level-button-1 40 835 64 64 1
  sleep 2.5
  m goal-card 256 455 300 300 1
  sleep 3
  m balloon 362 446 150 60 1
  sleep 1
  if [ "$pass" = 1 ]; then m trumpet 476 35 64 64 4; fi
done

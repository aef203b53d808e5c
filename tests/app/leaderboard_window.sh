#!/usr/bin/env bash
# The leaderboard of a score server in a window, as a player meets it. Under Xvfb, with
# kivaro-scores on a temporary SQLite file: the game passes level 1 in a window (the autoplay)
# and posts it; started again on the title menu, the leaderboard opened with the mouse
# (xdotool) shows the server's ranking, verified, with the run the server replayed. Then, the
# server stopped, level 2 is passed and its run waits in the queue; the server started again
# on the same file and port, the game on the menu sends it, and the leaderboard shows the
# new total. The game's own report of what the card shows is read (KIVARO_VERBOSE).
#   tests/app/leaderboard_window.sh KIVARO KIVARO_SCORES DATA_DIR
# Exits 77 (skipped) without Xvfb or xdotool.
set -euo pipefail
game=$1 scores=$2 data=$3
for tool in Xvfb xdotool curl; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: the window test needs $tool"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  for f in "$work"/*.log; do echo "--- $f" >&2; tail -15 "$f" >&2; done
  exit 1
}
# Waits up to $1 seconds for the command after it to succeed.
until_true() {
  local limit=$1
  shift
  for ((i = 0; i < limit * 10; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# A display of our own: Xvfb picks a free number and says it.
Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
until_true 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
export SDL_AUDIODRIVER=dummy KIVARO_VERBOSE=1

port=0
start_scores() {
  "$scores" --db "$work/scores.db" --listen "127.0.0.1:$port" --data-dir "$data" >"$work/scores.out" 2>>"$work/scores.log" &
  scores_pid=$!
  pids+=("$scores_pid")
  until_true 10 grep -q '127.0.0.1:[0-9]' "$work/scores.out" || fail "kivaro-scores did not start"
  port=$(grep -o '127.0.0.1:[0-9]*' "$work/scores.out" | head -1 | cut -d: -f2)
  url="http://127.0.0.1:$port"
}
health() { curl -sf "$url/v1/health"; }
runs_are() { health | grep -q "\"runs\":$1[,}]"; }
queue_empty() { ! grep -q . "$save/kivaro-runs.queue"; }
card_says() { grep -F "kivaro: shown: Leaderboard" "$work/$1.log" | grep -qF "$2"; }
save="$work/save"

# The game in a window at 512 x 910 (the mouse is moved in the window's own coordinates).
play() {
  local log=$1
  shift
  "$game" --seed 1 --save-dir "$save" --scale 1 --scores-url "$url" "$@" 2>>"$work/$log.log" &
  game_pid=$!
  pids+=("$game_pid")
}
window() { xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1; }
click() { xdotool mousemove --window "$(window)" "$1" "$2" click 1; }
shown() { grep -F "kivaro: shown: Leaderboard" "$work/$1.log" | tail -1; }

start_scores
# Level 1 passed in a window; its run is posted (or waits for the next start).
play level1 --level 1 --autoplay --until-end --frames 6000
timeout 120 tail --pid="$game_pid" -f /dev/null || fail "level 1 did not end in the window"
wait "$game_pid" || fail "the game ended with $?"

# The title menu; the leaderboard's button, then its card.
play menu1 --scene menu
window >/dev/null || fail "no window"
until_true 20 runs_are 1 || fail "the window's run was not ranked: $(health)"
sleep 2 # the curtains part
click 362 700
until_true 20 card_says menu1 "Your rank: 1, verified" ||
  fail "the leaderboard does not show the server's ranking: $(shown menu1)"
board=$(curl -sf "$url/v1/leaderboard")
name=$(sed -E 's/.*"name":"([^"]*)".*/\1/' <<<"$board")
total=$(sed -E 's/.*"total":([0-9]+).*/\1/' <<<"$board")
grouped=$(sed -E ':a;s/([0-9])([0-9]{3})($|,)/\1,\2\3/;ta' <<<"$total") # 21,300
shown menu1 | grep -qF "1. $name  $grouped" || fail "the card's first row is not the server's ($name $grouped): $(shown menu1)"
shown menu1 | grep -qF "verified: every run replayed by the server" || fail "not marked verified: $(shown menu1)"
[ -n "${KIVARO_WINDOW_SHOTS:-}" ] && command -v import >/dev/null && import -window "$(window)" "$KIVARO_WINDOW_SHOTS/leaderboard-window.png"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true

# The server away: level 2 is passed and its run waits beside the save.
kill "$scores_pid"
wait "$scores_pid" 2>/dev/null || true
play level2 --level 2 --autoplay --until-end --frames 6000
timeout 120 tail --pid="$game_pid" -f /dev/null || fail "level 2 did not end in the window"
wait "$game_pid" || fail "the game ended with $?"
[ "$(grep -c . "$save/kivaro-runs.queue")" = 1 ] || fail "the offline run is not in the queue"

# The server back on the same file and port: the game on the menu sends the run.
start_scores
play menu2 --scene menu
window >/dev/null || fail "no window"
until_true 30 runs_are 2 || fail "the offline run was not sent: $(health)"
until_true 10 queue_empty || fail "the sent run stayed in the queue"
sleep 1
click 362 700
total2=$(curl -sf "$url/v1/leaderboard" | sed -E 's/.*"total":([0-9]+).*/\1/')
[ "$total2" -gt "$total" ] || fail "the total did not grow ($total, then $total2)"
grouped2=$(sed -E ':a;s/([0-9])([0-9]{3})($|,)/\1,\2\3/;ta' <<<"$total2")
until_true 20 card_says menu2 "1. $name  $grouped2" ||
  fail "the leaderboard after the offline run does not show $grouped2: $(shown menu2)"
echo "the window's runs ranked: $name $total, then $total2 with the run made offline"

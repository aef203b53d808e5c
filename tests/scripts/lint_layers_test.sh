#!/usr/bin/env bash
# The layer rule of scripts/lint: it passes on this tree, and on a small tree it names every
# include that goes up the layers or to or from a folder in no layer, with file and line, and no
# include that goes across or down.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/lint --layers

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
put() { mkdir -p "$(dirname "$tree/src/$1")" && printf '%s\n' "${@:2}" >"$tree/src/$1"; }
put platform/sdl/window.cpp '#include "platform/runtime.h"' '#include "frame/game.h"'
put frame/back_key.cpp '#include "frame/game.h"' '// #include "level/level.h" in a comment' '#include "level/level.h"'
put level/hud.cpp '#include "board/board.h"' '#include "platform/draw.h"' '  #  include "game/session.h"'
put game/session.h '#pragma once' '#include "level/level.h"' '#include "app/app.h"'
put app/run.cpp '#include "game/session.h"' '#include "server/store.h"' '#include "tools/x.h"'
put tools/probe.cpp '#include "frame/game.h"'
put server/main.cpp '#include "frame/run_record.h"' '#include <SDL.h>' '#include "SimpleIni.h"'

if out=$(scripts/lint --layers "$tree" 2>&1); then
  echo "an include up the layers passed: $out" >&2
  exit 1
fi
found=$(grep -oE 'src/[^:]+:[0-9]+' <<<"$out" | sort | tr '\n' ' ')
want="src/app/run.cpp:3 src/frame/back_key.cpp:3 src/game/session.h:3 src/level/hud.cpp:3 src/platform/sdl/window.cpp:2 src/tools/probe.cpp:1 "
if [ "$found" != "$want" ]; then
  printf 'found: %s\nwanted: %s\n%s\n' "$found" "$want" "$out" >&2
  exit 1
fi
echo "the layer rule finds what goes up, and only that"

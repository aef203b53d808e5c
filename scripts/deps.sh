#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, when missing.
# With --web, also those of the browser build and its test (scripts/web); with --bench, those
# of the benchmarks.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libx11-dev
  libfontconfig-dev libpixman-1-dev fonts-dosis fonts-dejavu-core
  libsimpleini-dev libmd-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev
  libvorbis-dev fluidsynth timgm6mb-soundfont sox libsox-fmt-base python3
  clang libclang-rt-14-dev clang-format clang-tidy
  libbenchmark-dev xvfb xdotool curl
  libcpp-httplib-dev libsqlite3-dev libsodium-dev libpqxx-dev postgresql libcurl4-openssl-dev
)
if [ "${1:-}" = "--bench" ]; then
  # What bench/run and bench/instructions measure with and against, not what the game needs:
  # Valgrind, and Debian's gweled with xdotool and xwininfo to drive and size its window.
  packages+=(valgrind gweled xdotool x11-utils)
fi
if [ "${1:-}" = "--web" ]; then
  # emscripten and the tools that fetch and build Debian's sources of the web libraries,
  # the header-only libraries it copies, fonttools to cut the typefaces down, brotli to
  # measure and serve the download, librsvg's rsvg-convert for the app's icons, Chromium for
  # the test.
  packages+=(emscripten ninja-build dpkg-dev xz-utils libsimpleini-dev fonttools brotli python3-brotli librsvg2-bin chromium)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

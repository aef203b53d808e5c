#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_image, SDL2_ttf, FreeType,
# libogg, libvorbis, libmd) for WebAssembly from Debian's source packages, as static libraries, into
# $1. Each library is skipped when it is already there; a change to this file starts a new
# folder (scripts/web keys it on this file's digest).
# Debian's sources are fetched through an apt configuration of our own, so the system's
# package lists are never touched.
set -euo pipefail
PREFIX=${1:?usage: build-deps.sh PREFIX}
WORK=$PREFIX/work
BUILD=$WORK/build
TYPE=MinSizeRel
export NODE_PATH=/usr/share/nodejs   # Debian's emcc needs Debian's node modules (acorn)
mkdir -p "$PREFIX" "$WORK" "$BUILD"

say() { echo "web deps: $*" >&2; }
fetch() {
  local A=$WORK/apt
  [ -f "$WORK/.sources" ] && return
  mkdir -p "$A/sources.list.d" "$A/lists/partial" "$A/cache/archives/partial"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$A/sources.list.d/src.sources"
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$A/sources.list.d/src.list"
  fi
  local APT=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$A/sources.list.d"
             -o Dir::State::Lists="$A/lists" -o Dir::Cache="$A/cache")
  say "fetching Debian's sources"
  apt-get "${APT[@]}" update >/dev/null
  local pkg
  for pkg in libsdl2 libsdl2-image libsdl2-ttf freetype libogg libvorbis libmd; do
    (cd "$WORK" && apt-get "${APT[@]}" source "$pkg" >"$WORK/fetch-$pkg.log" 2>&1) ||
      { tail -5 "$WORK/fetch-$pkg.log" >&2; say "cannot fetch the source of $pkg"; exit 1; }
  done
  touch "$WORK/.sources"
}
src() { ls -d "$WORK"/$1-[0-9]*/ | head -n1; }
cm() {
  local name=$1 dir=$2; shift 2
  [ -f "$PREFIX/.done-$name" ] && return
  fetch
  say "building $name"
  local s=$SECONDS
  emcmake cmake -S "$(src "$dir")" -B "$BUILD/$name" -G Ninja -DCMAKE_BUILD_TYPE=$TYPE \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$BUILD/$name.log" 2>&1 || { tail -30 "$BUILD/$name.log"; exit 1; }
  cmake --build "$BUILD/$name" -j"${JOBS:-6}" >>"$BUILD/$name.log" 2>&1 || { tail -30 "$BUILD/$name.log"; exit 1; }
  cmake --install "$BUILD/$name" >/dev/null
  touch "$PREFIX/.done-$name"
  say "$name took $((SECONDS - s)) s"
}
# libmd has an autotools build that does not know emscripten; MD5 is two files.
md() {
  [ -f "$PREFIX/.done-libmd" ] && return
  fetch
  say "building libmd"
  local d b=$BUILD/libmd; d=$(src libmd)
  mkdir -p "$b" "$PREFIX/lib" "$PREFIX/include"
  printf '#define HAVE_UNISTD_H 1\n#define HAVE_SYS_TYPES_H 1\n#define HAVE_STDINT_H 1\n' > "$b/config.h"
  for f in md5 md5hl; do emcc -Os -c "$d/src/$f.c" -I"$b" -I"$d/include" -o "$b/$f.o"; done
  rm -f "$PREFIX/lib/libmd.a"
  emar rcs "$PREFIX/lib/libmd.a" "$b/md5.o" "$b/md5hl.o"
  cp "$d/include/md5.h" "$PREFIX/include/"
  touch "$PREFIX/.done-libmd"
}
# Header-only libraries come from the installed Debian packages (nlohmann-json3-dev,
# libsimpleini-dev).
headers() {
  mkdir -p "$PREFIX/include"
  cp -r /usr/include/nlohmann "$PREFIX/include/"
  cp /usr/include/SimpleIni.h "$PREFIX/include/"
}

cm sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF \
  -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
cm freetype freetype -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
cm sdl2_image libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
cm sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# libogg finds its integer types by their sizes, which CMake cannot read from wasm objects.
cm ogg libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF -DINT16_SIZE=2 -DUINT16_SIZE=2 -DU_INT16_SIZE=2 \
  -DINT32_SIZE=4 -DUINT32_SIZE=4 -DU_INT32_SIZE=4 -DINT64_SIZE=8 -DSHORT_SIZE=2 -DINT_SIZE=4 -DLONG_SIZE=4 -DLONG_LONG_SIZE=8
cm vorbis libvorbis -DBUILD_TESTING=OFF
md
headers

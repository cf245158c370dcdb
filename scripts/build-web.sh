#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (index.html, garden.js,
# garden.wasm, garden.data): scripts/build-web.sh
#
# The libraries the game needs (SDL2, SDL2_image, SDL2_ttf with FreeType,
# SDL2_mixer, Box2D, SQLite) are built for the web from Debian's source
# packages, once, into a cache outside the clone keyed by their versions and
# emscripten's, so a second build only rebuilds the game:
#   ${GARDEN_WEB_CACHE:-$HOME/.cache/garden-web}/<key>/prefix
# Only what the game uses is switched on (SVG and PNG pictures, WAV sounds).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${GARDEN_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# ---------------------------------------------------------------- tools

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
need=(emscripten node-acorn dpkg-dev cmake ninja-build tcl nlohmann-json3-dev fonts-comic-neue fonts-dejavu-core python3 gcc make)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Source packages come from deb-src entries beside the binary ones.
src_list=/etc/apt/sources.list.d/garden-web-src.sources
have_src() { apt-cache showsrc --only-source libsdl2 2>/dev/null | grep -q '^Version:'; }
if [ ${#missing[@]} -gt 0 ] || ! have_src; then
  export DEBIAN_FRONTEND=noninteractive
  if ! have_src; then
    echo "Adding Debian source entries: $src_list"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ "$f" = "$src_list" ] && continue
      grep -q '^Types:.*deb-src' "$f" && continue
      grep -q 'debian' "$f" || continue
      sed -e 's/^Types:.*/Types: deb-src/' "$f"
      echo
    done | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
    if [ -f /etc/apt/sources.list ]; then
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | "${sudo_cmd[@]}" tee -a "$src_list.list" >/dev/null || true
    fi
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi

# Emscripten's JavaScript optimiser needs Debian's acorn, which a node from
# outside Debian does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# ---------------------------------------------------------------- the cache key

# The recipe's own version: raise it when a library's build flags change.
recipe=3
sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3)
version_of() { apt-cache showsrc --only-source "$1" | awk '/^Version:/{print $2}' | sort -V | tail -1; }
versions=""
for s in "${sources[@]}"; do versions+="$s=$(version_of "$s") "; done
emver="$(emcc --version | head -1)"
key="$(printf '%s\n%s\n%s\n' "$recipe" "$versions" "$emver" | sha256sum | cut -c1-16)"
cache_root="${GARDEN_WEB_CACHE:-$HOME/.cache/garden-web}"
cache="$cache_root/$key"
prefix="$cache/prefix"
mkdir -p "$cache/src" "$prefix"
printf 'recipe %s\n%s\n%s\n' "$recipe" "$versions" "$emver" | tr ' ' '\n' | grep -v '^$' > "$cache/versions.txt"

log() { printf '[build-web %s] %s\n' "$(date +%H:%M:%S)" "$*"; }

# Unpacks a source package (with Debian's patches) and prints its folder.
unpack() {
  local pkg="$1"
  local dir
  dir="$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -1)"
  if [ -z "$dir" ]; then
    (cd "$cache/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || { echo "apt-get source $pkg failed" >&2; exit 1; }
    dir="$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -1)"
  fi
  echo "$dir"
}

# A library built and installed needs its source no more: the cache keeps
# only what the game links.
drop_source() {
  rm -rf "$2" "$cache/src/$1_"*
}

# Configures, builds and installs one CMake project for the web, once.
cmake_dep() {
  local name="$1" pkg="$2"
  shift 2
  [ -f "$cache/$name.done" ] && return 0
  local dir
  dir="$(unpack "$pkg")"
  log "building $name for the web"
  rm -rf "$cache/build-$name"
  emcmake cmake -S "$dir" -B "$cache/build-$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "$@" > "$cache/build-$name.log" 2>&1 || { tail -40 "$cache/build-$name.log"; exit 1; }
  cmake --build "$cache/build-$name" -j "$jobs" >> "$cache/build-$name.log" 2>&1 || { tail -40 "$cache/build-$name.log"; exit 1; }
  cmake --install "$cache/build-$name" >> "$cache/build-$name.log" 2>&1 || { tail -40 "$cache/build-$name.log"; exit 1; }
  rm -rf "$cache/build-$name"
  drop_source "$pkg" "$dir"
  touch "$cache/$name.done"
}

# ---------------------------------------------------------------- the libraries

build_sdl2() {
  # Video, events, timers and audio are what the game uses.
  cmake_dep sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_LOCALE=OFF -DSDL_LOADSO=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=ON -DSDL_ASSERTIONS=release \
    -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF
}

build_freetype() {
  cmake_dep freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_image() {
  # The pictures are SVG (nanosvg); captures are PNG (stb to read, miniz to write).
  cmake_dep sdl2_image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG_SAVE=OFF
}

build_sdl2_ttf() {
  cmake_dep sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

build_sdl2_mixer() {
  # The sounds are WAV, which SDL_mixer reads itself.
  cmake_dep sdl2_mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
}

build_box2d() {
  cmake_dep box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

build_sqlite() {
  [ -f "$cache/sqlite.done" ] && return 0
  local dir
  dir="$(unpack sqlite3)"
  log "building sqlite for the web"
  # The source tree makes its one-file form (sqlite3.c) with host tools; that
  # file is then compiled for the web. The store runs on one thread.
  rm -rf "$cache/build-sqlite"
  mkdir -p "$cache/build-sqlite" "$prefix/include" "$prefix/lib"
  (cd "$cache/build-sqlite" && "$dir/configure" --disable-tcl --disable-readline >/dev/null && make -j "$jobs" sqlite3.c >/dev/null) \
    > "$cache/build-sqlite.log" 2>&1 || { tail -40 "$cache/build-sqlite.log"; exit 1; }
  emcc -O2 -c "$cache/build-sqlite/sqlite3.c" -o "$cache/build-sqlite/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED \
    -DSQLITE_DQS=0 -DSQLITE_OMIT_SHARED_CACHE >> "$cache/build-sqlite.log" 2>&1
  emar rcs "$prefix/lib/libsqlite3.a" "$cache/build-sqlite/sqlite3.o"
  cp "$cache/build-sqlite/sqlite3.h" "$cache/build-sqlite/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$cache/build-sqlite/sqlite3.h" "$prefix/include/"
  rm -rf "$cache/build-sqlite"
  drop_source sqlite3 "$dir"
  touch "$cache/sqlite.done"
}

build_json() {
  # Header-only: Debian's header, copied beside the other libraries.
  mkdir -p "$prefix/include"
  [ -d "$prefix/include/nlohmann" ] || cp -r /usr/include/nlohmann "$prefix/include/nlohmann"
}

started=$(date +%s)
# SDL2 is the long one; the libraries that do not need it build beside it.
build_json
( build_sdl2 ) & sdl_pid=$!
( build_freetype; build_box2d; build_sqlite ) & others_pid=$!
wait "$sdl_pid"
wait "$others_pid"
( build_sdl2_image ) & a=$!
( build_sdl2_ttf ) & b=$!
( build_sdl2_mixer ) & c=$!
wait "$a"; wait "$b"; wait "$c"
for n in sdl2 freetype box2d sqlite sdl2_image sdl2_ttf sdl2_mixer; do
  [ -f "$cache/$n.done" ] || { echo "build-web: $n did not build" >&2; exit 1; }
done
log "libraries ready in $cache ($(( $(date +%s) - started )) s)"

# ---------------------------------------------------------------- the game

export GARDEN_WEB_PREFIX="$prefix"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

[ -f scripts/web-package.py ] && python3 scripts/web-package.py build/web
log "build/web is ready: serve it (python3 -m http.server -d build/web -b 127.0.0.1 8000) and open http://127.0.0.1:8000/"

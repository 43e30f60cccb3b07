#!/bin/sh
# Brings the browser build's toolchain on a Debian machine and builds the
# libraries the game links (SDL2, SDL2_ttf, FreeType, HarfBuzz, libpng,
# zlib, SQLite, fribidi, libunibreak) for WebAssembly, once, into a cache
# folder under build-web/.
#
#   sh web/toolchain.sh [OUT]     OUT defaults to build-web
#
# Writes OUT/toolchain.env (sourced by web/build.sh) naming the compiler's
# settings and the library folder. The library folder's name carries a key
# made of this script and the compiler's version: a rerun with both unchanged
# reuses it; a change builds a new one beside it.
#
# The libraries come from Debian's own source packages, fetched with
# `apt-get source` through a private sources list given on the command line:
# the machine's own apt configuration is read, never changed.
set -eu

OUT=${1:-build-web}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

say() { printf 'web toolchain: %s\n' "$*" >&2; }
die() { printf 'web toolchain: %s\n' "$*" >&2; exit 1; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else die "'$*' needs root: run it as root or install sudo"; fi
}

# --- the compiler and the tools the libraries' builds use -------------------
# emscripten brings clang, lld, binaryen and node's acorn; dpkg-dev gives
# `apt-get source` its unpacker; tcl makes SQLite's amalgamation; cmake and
# make drive the libraries' builds; brotli and gzip measure the download;
# the two header-only libraries the game uses are copied beside the others;
# fonttools cuts the fonts that come with the page down to what it needs.
NEED="emscripten dpkg-dev tcl cmake make xz-utils python3 brotli gzip nlohmann-json3-dev libcxxopts-dev \
  fonttools fonts-dejavu-core"
missing=""
for p in $NEED; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done
if [ -n "$missing" ]; then
  say "installing$missing"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >&2
fi
command -v emcc >/dev/null || die "emcc is not on PATH after installing emscripten"

# Debian's emscripten finds acorn and its other JavaScript helpers in
# /usr/share/nodejs; a node that is not Debian's (nodesource's, say) does not
# look there by itself.
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_PATH
# Debian's emscripten comes with its libc, libc++ and the rest built for
# wasm in a frozen cache of its own: nothing is built into it here.

EMVER=$(emcc --version 2>/dev/null | head -n 1)
# The key: the compiler and how the libraries are fetched and built (this
# script from its source packages on).
KEY=$(printf '%s\n%s\n' "$EMVER" "$(sed -n '/^# --- the source packages/,$p' "$0")" | sha256sum | cut -c1-12)
LIBS="$OUT/libs-$KEY"
SRC="$OUT/src"

write_env() {
  cat > "$OUT/toolchain.env" <<ENV
# Written by web/toolchain.sh: the browser build's compiler settings.
NODE_PATH='$NODE_PATH'; export NODE_PATH
LIFESIM_WEB_LIBS='$LIBS'; export LIFESIM_WEB_LIBS
LIFESIM_WEB_EMVER='$EMVER'; export LIFESIM_WEB_EMVER
ENV
}

if [ -f "$LIBS/.done" ]; then
  say "libraries reused from $LIBS"
  write_env
  exit 0
fi

# --- the source packages -------------------------------------------------------
APT="$OUT/apt"
mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$SRC"
SUITE=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
MIRROR=${LIFESIM_WEB_MIRROR:-http://deb.debian.org/debian}
# Every package comes from the machine's own suite but libunibreak, whose
# source comes from trixie: bookworm's own (1.1) is not to be had.
UNIBREAK_SUITE=trixie
echo "deb-src $MIRROR $SUITE main" > "$APT/sources.list"
[ "$UNIBREAK_SUITE" = "$SUITE" ] || echo "deb-src $MIRROR $UNIBREAK_SUITE main" >> "$APT/sources.list"

APTOPTS="-o Dir::Etc::SourceList=$APT/sources.list -o Dir::Etc::SourceParts=/dev/null \
 -o Dir::State::Lists=$APT/lists -o Dir::Cache=$APT/cache -o APT::Sandbox::User=root"

PKGS="libsdl2 libsdl2-ttf freetype harfbuzz libpng1.6 zlib sqlite3 fribidi libunibreak"
fetched=yes
for p in $PKGS; do
  [ -f "$SRC/$p.dir" ] || fetched=no
done
if [ $fetched = no ]; then
  say "fetching the source packages: $PKGS"
  # shellcheck disable=SC2086
  apt-get $APTOPTS update -qq
  for p in $PKGS; do
    [ -f "$SRC/$p.dir" ] && continue
    suite=$SUITE
    [ "$p" = libunibreak ] && suite=$UNIBREAK_SUITE
    ( cd "$SRC" && apt-get $APTOPTS source -qq "$p/$suite" >&2 )
    dir=$(cd "$SRC" && ls -d */ | sed 's:/$::' | while read -r d; do
      case "$d" in
        libsdl2-ttf-*) [ "$p" = libsdl2-ttf ] && echo "$d";;
        libsdl2-[0-9]*) [ "$p" = libsdl2 ] && echo "$d";;
        freetype-*) [ "$p" = freetype ] && echo "$d";;
        harfbuzz-*) [ "$p" = harfbuzz ] && echo "$d";;
        libpng1.6-*) [ "$p" = libpng1.6 ] && echo "$d";;
        zlib-*) [ "$p" = zlib ] && echo "$d";;
        sqlite3-*) [ "$p" = sqlite3 ] && echo "$d";;
        fribidi-*) [ "$p" = fribidi ] && echo "$d";;
        libunibreak-*) [ "$p" = libunibreak ] && echo "$d";;
      esac
    done | head -n 1)
    [ -n "$dir" ] || die "apt-get source $p left no folder in $SRC"
    echo "$SRC/$dir" > "$SRC/$p.dir"
  done
fi
srcdir() { cat "$SRC/$1.dir"; }

# --- the libraries ---------------------------------------------------------------
# What an interrupted or older run left half made goes first.
rm -rf "$OUT"/libs-*.part "$OUT"/work-*
mkdir -p "$LIBS.part/include" "$LIBS.part/lib"
P="$LIBS.part"
W="$OUT/work-$KEY"
rm -rf "$W"; mkdir -p "$W"
CF="-O2"
export CFLAGS="$CF" CXXFLAGS="$CF"

cmake_lib() {  # name source-folder cmake-options...
  name=$1; src=$2; shift 2
  say "building $name"
  emcmake cmake -S "$src" -B "$W/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_PREFIX_PATH="$P" -DCMAKE_FIND_ROOT_PATH="$P" \
    -DBUILD_SHARED_LIBS=OFF "$@" > "$W/$name.log" 2>&1 || { tail -n 40 "$W/$name.log" >&2; die "$name did not configure (see $W/$name.log)"; }
  cmake --build "$W/$name" -j "$JOBS" >> "$W/$name.log" 2>&1 || { tail -n 40 "$W/$name.log" >&2; die "$name did not build"; }
  cmake --install "$W/$name" >> "$W/$name.log" 2>&1 || die "$name did not install"
}

# zlib: two handfuls of C files, compiled directly.
say "building zlib"
Z=$(srcdir zlib)
mkdir -p "$W/zlib"
for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
  emcc $CF -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$Z/$f.c" -o "$W/zlib/$f.o"
done
emar rcs "$P/lib/libz.a" "$W"/zlib/*.o
cp "$Z/zlib.h" "$Z/zconf.h" "$P/include/"

# libpng: its library sources, with the configuration it ships prebuilt.
say "building libpng"
G=$(srcdir libpng1.6)
mkdir -p "$W/libpng"
cp "$G/scripts/pnglibconf.h.prebuilt" "$W/libpng/pnglibconf.h"
for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil; do
  emcc $CF -I"$W/libpng" -I"$P/include" -c "$G/$f.c" -o "$W/libpng/$f.o"
done
emar rcs "$P/lib/libpng.a" "$W"/libpng/*.o
cp "$G/png.h" "$G/pngconf.h" "$W/libpng/pnglibconf.h" "$P/include/"

cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_INCLUDE_DIR="$P/include" -DZLIB_LIBRARY="$P/lib/libz.a"

# HarfBuzz: its one-file build, with FreeType's functions.
say "building harfbuzz"
H=$(srcdir harfbuzz)
mkdir -p "$W/harfbuzz" "$P/include/harfbuzz"
em++ $CF -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT=1 \
  -I"$P/include/freetype2" -c "$H/src/harfbuzz.cc" -o "$W/harfbuzz/harfbuzz.o"
emar rcs "$P/lib/libharfbuzz.a" "$W/harfbuzz/harfbuzz.o"
cp "$H"/src/hb.h "$H"/src/hb-*.h "$P/include/harfbuzz/"

# SDL2 without threads: a page without cross-origin isolation has none.
cmake_lib SDL2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_ATOMIC=OFF -DSDL_TESTS=OFF

# SDL2_ttf: its one source, shaping through HarfBuzz.
say "building SDL2_ttf"
T=$(srcdir libsdl2-ttf)
mkdir -p "$W/SDL2_ttf"
emcc $CF -DTTF_USE_HARFBUZZ=1 -I"$P/include" -I"$P/include/SDL2" -I"$P/include/freetype2" \
  -I"$P/include/harfbuzz" -c "$T/SDL_ttf.c" -o "$W/SDL2_ttf/SDL_ttf.o"
emar rcs "$P/lib/libSDL2_ttf.a" "$W/SDL2_ttf/SDL_ttf.o"
cp "$T/SDL_ttf.h" "$P/include/SDL2/"

# SQLite: the source package holds the separate sources; its amalgamation is
# made from them with the native compiler and tclsh, then compiled for wasm.
say "building SQLite"
S=$(srcdir sqlite3)
mkdir -p "$W/sqlite"
if [ ! -f "$W/sqlite/sqlite3.c" ]; then
  ( cd "$W/sqlite" && "$S/configure" --disable-tcl >config.log 2>&1 && make -j "$JOBS" sqlite3.c >make.log 2>&1 ) \
    || die "SQLite's amalgamation was not made (see $W/sqlite)"
fi
emcc $CF -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -c "$W/sqlite/sqlite3.c" -o "$W/sqlite/sqlite3.o"
emar rcs "$P/lib/libsqlite3.a" "$W/sqlite/sqlite3.o"
cp "$W/sqlite/sqlite3.h" "$P/include/"

# fribidi: its library sources with the tables it ships made, and the one
# header its configure would write.
say "building fribidi"
F=$(srcdir fribidi)
FV=$(basename "$F" | sed 's/^fribidi-//')
mkdir -p "$W/fribidi" "$P/include/fribidi"
sed -e "s/@PACKAGE@/fribidi/; s/@PACKAGE_NAME@/GNU FriBidi/; s/@PACKAGE_BUGREPORT@//" \
  -e "s/@FRIBIDI_VERSION@/$FV/; s/@FRIBIDI_MAJOR_VERSION@/${FV%%.*}/" \
  -e "s/@FRIBIDI_MINOR_VERSION@/$(echo "$FV" | cut -d. -f2)/; s/@FRIBIDI_MICRO_VERSION@/$(echo "$FV" | cut -d. -f3)/" \
  -e "s/@FRIBIDI_INTERFACE_VERSION@/4/g; s/@SIZEOF_INT@/4/; s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//" \
  "$F/lib/fribidi-config.h.in" > "$W/fribidi/fribidi-config.h"
for c in "$F"/lib/fribidi*.c; do
  emcc $CF -DHAVE_STDLIB_H=1 -DHAVE_STRING_H=1 -DSTDC_HEADERS=1 -DHAVE_STRINGIZE=1 -DFRIBIDI_LIB_STATIC \
    -I"$W/fribidi" -I"$F/lib" -c "$c" -o "$W/fribidi/$(basename "$c" .c).o"
done
emar rcs "$P/lib/libfribidi.a" "$W"/fribidi/*.o
cp "$F"/lib/fribidi*.h "$W/fribidi/fribidi-config.h" "$P/include/fribidi/"

# libunibreak: the line breaking sources and the tables they use.
say "building libunibreak"
U=$(srcdir libunibreak)
mkdir -p "$W/unibreak"
for f in unibreakbase unibreakdef linebreak linebreakdata linebreakdef eastasianwidthdef emojidef graphemebreak wordbreak; do
  emcc $CF -c "$U/src/$f.c" -o "$W/unibreak/$f.o"
done
emar rcs "$P/lib/libunibreak.a" "$W"/unibreak/*.o
cp "$U"/src/unibreakbase.h "$U"/src/unibreakdef.h "$U"/src/linebreak.h "$U"/src/linebreakdef.h \
  "$U"/src/graphemebreak.h "$U"/src/wordbreak.h "$P/include/"

cp -r /usr/include/nlohmann "$P/include/"
cp /usr/include/cxxopts.hpp "$P/include/"

# Each library's source package version, for the record.
for p in $PKGS; do basename "$(srcdir "$p")"; done > "$P/versions.txt"
mv "$P" "$LIBS"
touch "$LIBS/.done"
rm -rf "$W"
write_env
say "libraries built into $LIBS"

#!/bin/sh
# The Debian package, built the way Debian builds one:
#   scripts/package.sh [BUILD_DIR [JOBS]]     (make package; BUILD_DIR is build-package)
# in a build folder of its own, with Debian's compiler and linker flags
# (dpkg-buildflags with every hardening feature: the stack protector,
# _FORTIFY_SOURCE, RELRO with BIND_NOW, PIE), the program in /usr/games.
# Every time in the package is the last commit's (SOURCE_DATE_EPOCH, unless
# it is set already), so that the same commit always gives the same bytes.
# Where lintian is installed, the package must pass it without a remark.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-package}
jobs=${2:-2}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || dpkg-parsechangelog -STimestamp)
fi
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
# dpkg-buildflags takes the source folder's path out of the program; the
# build folder's is named alike, so that any build folder gives the same bytes.
mkdir -p "$build"
unbuilt="-ffile-prefix-map=$(cd "$build" && pwd)=build"
# CMake has no CPPFLAGS: the preprocessor's flags (_FORTIFY_SOURCE) go with
# the compiler's, as debhelper passes them.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DLIFESIM_INSTALL_BINDIR=games \
  -DLIFESIM_BUILD_TESTS=OFF -DLIFESIM_BUILD_BENCHMARKS=OFF -DLIFESIM_WERROR=OFF \
  "-DCMAKE_CXX_FLAGS=$(flags CXXFLAGS) $(flags CPPFLAGS) $unbuilt" "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)" >/dev/null
cmake --build "$build" -j "$jobs" --target lifesim
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/lifesim_*.deb)
# The program as Debian's hardening makes it: bound at once (BIND_NOW) with
# read-only relocations, position-independent, the stack protector and the
# fortified calls in, and the shared C++ library.
program="$build/lifesim"
dynamic=$(readelf -d "$program")
symbols=$(readelf --dyn-syms -W "$program")
for want in BIND_NOW PIE "libstdc++.so.6"; do
  printf '%s\n' "$dynamic" | grep -q "$want" || { echo "package: $program lacks $want" >&2; exit 1; }
done
readelf -l "$program" | grep -q GNU_RELRO || { echo "package: $program has no RELRO" >&2; exit 1; }
for want in __stack_chk_fail "_chk@"; do
  printf '%s\n' "$symbols" | grep -q "$want" || { echo "package: $program lacks $want" >&2; exit 1; }
done
if command -v lintian >/dev/null; then
  lintian -EvI --pedantic --fail-on error,warning,info,pedantic "$deb"
fi
echo "$deb"

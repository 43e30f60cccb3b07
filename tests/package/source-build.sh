#!/bin/sh
# Builds the Debian source package (debian/) on this machine as
# `dpkg-buildpackage -us -uc -b` does, from the last commit, and holds its
# result to lintian as the quick `make package` is held. The build's own
# test run is left out (nocheck): CI has run the same tests already. The
# clean Debian 12 chroot build is scripts/debian-chroot.sh.
#   tests/package/source-build.sh [OUT_DIR] [JOBS]
set -eu
cd "$(dirname "$0")/../.."
out=$(mkdir -p "${1:-build-debian}" && cd "${1:-build-debian}" && pwd)
jobs=${2:-$(nproc)}
say() { printf 'source package: %s\n' "$*" >&2; }

if [ "$(id -u)" = 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    build-essential fakeroot devscripts equivs lintian >/dev/null
  # Whatever debian/control asks for to build, installed the way the
  # archive's builders do.
  (cd "$out" && mk-build-deps --install --remove \
     --tool 'apt-get -y -qq --no-install-recommends' "$OLDPWD/debian/control" >/dev/null)
fi
rm -rf "$out/src" && mkdir -p "$out/src/lifesim"
git archive HEAD | tar -x -C "$out/src/lifesim"
say "building with dpkg-buildpackage"
(cd "$out/src/lifesim" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b >"$out/build.log" 2>&1) \
  || { tail -40 "$out/build.log" >&2; say "dpkg-buildpackage failed (the whole log: $out/build.log)"; exit 1; }
say "lintian"
lintian -EvI --pedantic --fail-on error,warning,info,pedantic "$out"/src/lifesim_*.changes
ls "$out"/src/lifesim_*.deb

#!/bin/sh
# The Debian package is reproducible: built a second time from the same
# commit, in another build folder, it is the same file byte for byte.
#   tests/package/reproducible.sh FIRST_DEB [JOBS]
# (.ci/run runs it after make package; it takes one more build of the game.)
set -eu
first=$1
jobs=${2:-2}
cd "$(dirname "$0")/../.."
again=build-package-again
rm -rf "$again"
sh scripts/package.sh "$again" "$jobs" >/dev/null
second=$(ls "$again"/lifesim_*.deb)
if cmp -s "$first" "$second"; then
  echo "two builds of the package are the same file ($(sha256sum <"$first" | cut -c1-16)...)"
  rm -rf "$again"
  exit 0
fi
echo "FAIL: two builds of the package differ: $first and $second" >&2
if command -v diffoscope >/dev/null; then
  diffoscope "$first" "$second" >&2 || true
else
  for deb in "$first" "$second"; do dpkg-deb -c "$deb" >"$deb.list"; dpkg-deb -I "$deb" md5sums >"$deb.md5" 2>&1 || true; done
  diff "$first.list" "$second.list" >&2 || true
  diff "$first.md5" "$second.md5" >&2 || true
fi
exit 1

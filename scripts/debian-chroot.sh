#!/bin/sh
# Builds the Debian source package (debian/) as the archive would: in a
# clean Debian 12 chroot made by debootstrap from Debian's archive, with
# `dpkg-buildpackage -us -uc -b`, then lintian on the result.
#   scripts/debian-chroot.sh CHROOT_DIR [OUT_DIR]     (as root)
# CHROOT_DIR is made when it does not exist (debootstrap, a few minutes) and
# kept for the next build; the source is the last commit (git archive) with
# the debian/ folder as it is in the tree. The packages land in OUT_DIR
# (build-debian/ by default).
set -eu
cd "$(dirname "$0")/.."
root=$1
out=${2:-build-debian}
mirror=${MIRROR:-http://deb.debian.org/debian}
if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null ||
    { echo "debian-chroot.sh needs debootstrap: apt-get install debootstrap" >&2; exit 1; }
  debootstrap --variant=buildd bookworm "$root" "$mirror"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mounted=""
cleanup() { [ -z "$mounted" ] || umount "$root/proc"; }
trap cleanup EXIT
if ! mountpoint -q "$root/proc"; then
  mount -t proc proc "$root/proc"
  mounted=yes
fi
rm -rf "$root/build"
mkdir -p "$root/build/lifesim"
git archive HEAD | tar -x -C "$root/build/lifesim"
rm -rf "$root/build/lifesim/debian"
cp -r debian "$root/build/lifesim/debian"
chroot "$root" sh -ec '
  export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends build-essential fakeroot lintian >/dev/null
  cd /build/lifesim
  apt-get build-dep -y -qq ./ >/dev/null
  DEB_BUILD_OPTIONS="parallel='"${JOBS:-4}"'" dpkg-buildpackage -us -uc -b
  lintian -EvI --pedantic --fail-on error,warning,info,pedantic ../lifesim_*.changes
'
mkdir -p "$out"
cp "$root"/build/lifesim_* "$out"/
ls "$out"

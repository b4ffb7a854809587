#!/bin/sh
# Builds and tests the project on another Debian release, in a root of that
# release made with mmdebstrap and kept outside the source tree:
#
#   tools/test-debian.sh RELEASE            the test command's stages of RELEASE
#                                           (tools/releases.sh) in its root
#   tools/test-debian.sh RELEASE prepare [GROUP]
#                                           only makes the root, or brings it up
#                                           to date, and installs what those
#                                           stages need (or tools/install-deps.sh's
#                                           GROUP alone: windows, say)
#   tools/test-debian.sh RELEASE run        the stages only, in a root prepared just
#                                           before (tools/test.sh prepares it in
#                                           the background)
#   tools/test-debian.sh RELEASE shell [COMMAND...]
#                                           COMMAND (default: sh) in the root, in
#                                           its copy of the source tree
#
# RELEASE is a code name: bookworm (Debian 12), trixie (Debian 13), forky
# (testing). tools/test.sh runs the other supported release this way; with
# `forky` it is the early warning of what Debian's next release will break.
#
# The root is $SLOPER_CACHE_DIR/roots/RELEASE (default ~/.cache/sloper/roots):
# made once from Debian's signed archive, upgraded at each run. The tree's
# files under version control are copied into /root/sloper there, beside the
# build folders of the runs before, so that a second run builds only what
# changed; so are the root's own caches (Qt for Windows in its
# ~/.cache/sloper). The root runs in a mount namespace of its own with
# /proc, /sys, a /dev of its own and a fresh /tmp, so nothing stays mounted
# when it ends and nothing done to its /dev reaches this machine's.
# Needs root (mmdebstrap, chroot, unshare).
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/tools/lib.sh"
. "$src/tools/releases.sh"
[ $# -ge 1 ] || { echo "usage: $0 RELEASE [prepare [GROUP]|run|shell [COMMAND...]]" >&2; exit 2; }
release=$1
action=${2:-test}
if [ $# -ge 2 ]; then shift 2; else shift 1; fi
case $release in *[!a-z]*|"") echo "test-debian: not a release code name: $release" >&2; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || { echo "test-debian: needs root (mmdebstrap, chroot)" >&2; exit 1; }

cache=${SLOPER_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/sloper}
root=$cache/roots/$release
mirror=http://deb.debian.org/debian

# in_root COMMAND...: COMMAND as root in the root, in its copy of the tree,
# with a clean environment (but for CI and the test options).
in_root() {
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  unshare --mount --propagation private sh -euc '
    root=$1
    shift
    # The root a mount point of its own, as / is on a machine: so that a
    # root made from inside this one (a first run in a root) can be
    # entered the same way.
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    # A /dev of its own, as container tools make one: the device nodes a
    # build and its tests use, made anew, and pseudo-terminals of a devpts
    # instance of its own. What a package script or a test removes or
    # replaces there is gone from the root alone, never from this machine.
    mount -t tmpfs -o mode=755,nosuid tmpfs "$root/dev"
    mknod -m 666 "$root/dev/null" c 1 3
    mknod -m 666 "$root/dev/zero" c 1 5
    mknod -m 666 "$root/dev/full" c 1 7
    mknod -m 666 "$root/dev/random" c 1 8
    mknod -m 666 "$root/dev/urandom" c 1 9
    mknod -m 666 "$root/dev/tty" c 5 0
    mkdir "$root/dev/pts" "$root/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
    ln -s pts/ptmx "$root/dev/ptmx"
    ln -s /proc/self/fd "$root/dev/fd"
    ln -s /proc/self/fd/0 "$root/dev/stdin"
    ln -s /proc/self/fd/1 "$root/dev/stdout"
    ln -s /proc/self/fd/2 "$root/dev/stderr"
    mount -t tmpfs tmpfs "$root/dev/shm"
    mount -t tmpfs tmpfs "$root/tmp"
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      ${CI:+CI=$CI} ${JOBS:+JOBS=$JOBS} ${SLOPER_STAGES:+SLOPER_STAGES="$SLOPER_STAGES"} SLOPER_IN_ROOT="$(basename "$root")" \
      sh -c "cd /root/sloper && exec \"\$@\"" sh "$@"
  ' sh "$root" "$@"
}

# make_root: a new root of the release, from Debian's signed archive.
make_root() {
  command -v mmdebstrap >/dev/null ||
    { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends mmdebstrap; }
  echo "test-debian: making a $release root in $root"
  rm -rf "$root.new"
  mkdir -p "$(dirname "$root")"
  # The mirror's index of testing can be older than its validity period
  # (seen: expired 41 days before); its signature is still checked. The
  # supported releases keep apt's check.
  case " $supported_releases " in
    *" $release "*) set -- ;;
    *) set -- --aptopt='Acquire::Check-Valid-Until "false"' ;;
  esac
  mmdebstrap --variant=apt --include=git,ca-certificates "$@" "$release" "$root.new" \
    "deb $mirror $release main" \
    "deb $mirror $release-updates main" \
    "deb http://deb.debian.org/debian-security $release-security main"
  rm -rf "$root"
  mv "$root.new" "$root"
  echo "$release" >"$root/.sloper-root"
}
[ -f "$root/.sloper-root" ] || make_root

# The tree's files as they are now; the build folders of earlier runs stay,
# and rebuild only what changed since.
sync_tracked_files "$src" "$root/root/sloper"
# A repository of its own whose index holds just these files, for the
# checks that list the tree's files through git.
(cd "$root/root/sloper" && git init -q && git add -A)

prepare() {
  # The certificate authorities that this machine adds to Debian's own
  # (/usr/local/share/ca-certificates), so that the root reaches over TLS
  # what the machine reaches: npm's registry, for the web page's tests.
  mkdir -p "$root/usr/local/share/ca-certificates"
  if [ -d /usr/local/share/ca-certificates ]; then
    find /usr/local/share/ca-certificates -maxdepth 1 -name '*.crt' -type f -exec cp {} "$root/usr/local/share/ca-certificates/" \;
  fi
  in_root sh -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get full-upgrade -y -q && update-ca-certificates >/dev/null' ||
    { echo "test-debian: could not bring the $release root up to date" >&2; exit 1; }
  in_root tools/install-deps.sh "${1:-all}"
}

case $action in
  prepare) prepare "$@" ;;
  test) prepare && in_root tools/test.sh ;;
  # The stages alone, in a root that `prepare` has just brought up to date
  # (tools/test.sh does so in the background first).
  run) in_root tools/test.sh ;;
  shell) in_root "${@:-sh}" ;;
  *) echo "usage: $0 RELEASE [prepare [GROUP]|run|shell [COMMAND...]]" >&2; exit 2 ;;
esac

#!/bin/sh
# Installs the build dependencies of the Debian source package (only those),
# builds the packages sloperconsole and sloperwin with their tests, and
# prints the paths of the .deb files. They land beside the source tree's
# copy in build/debian/.
set -eu
cd "$(dirname "$0")/.."
. tools/lib.sh
if ! command -v dpkg-checkbuilddeps >/dev/null || ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  as_root apt-get update
  # build-dep adds build-essential (with dpkg-dev) to what debian/control lists.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y ./
fi

# The packages are built from a copy of the files under version control, so
# that nothing of a local build gets in.
out=$PWD/build/debian
rm -rf "$out"
copy_tracked_files "$PWD" "$out/sloper"
(cd "$out/sloper" &&
  DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$(nproc)" dpkg-buildpackage -us -uc -b) \
  >"$out/build.log" 2>&1 || { tail -n 50 "$out/build.log" >&2; exit 1; }
ls -1 "$out"/*.deb

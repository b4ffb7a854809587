#!/bin/sh
# Qt 6 for 64-bit Windows (MinGW-w64), built from Debian's own qtbase source
# package and kept in a cache outside the source tree. Prints the prefix that
# holds it (bin/, lib/, plugins/, lib/cmake/), building it first when it is
# missing.
#
#   tools/qt-windows.sh            build when missing, print the prefix
#
# The source is the qt6-base source package at exactly the version of the
# build machine's Qt tools (moc, rcc and uic come from there), fetched by
# apt-get through a private apt configuration, so the machine's own package
# lists stay as they are; apt checks the files against the signed index. The
# cache is keyed by the source's .dsc checksum, the configure options and the
# compiler, so a change of any of them builds anew beside the old build.
#
# Environment: SLOPER_CACHE_DIR (default ~/.cache/sloper), JOBS (default nproc).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)

cache=${SLOPER_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/sloper}
jobs=${JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
toolchain=cmake/mingw-w64-x86_64.cmake

# Core, Gui, Widgets and Test, the windows platform plugin (and offscreen,
# for tests without a display), with everything the programs do not use
# left out. Debian's source has no wintab headers, so no tablet events; with
# OpenGL off, dynamic OpenGL goes too. Direct2D stays on: Qt 6.4's Gui builds
# its DirectWrite font database only with it, while the windows platform
# plugin refers to that database whenever DirectWrite 3 is there, so without
# Direct2D the plugin does not link. Zlib, libpng, PCRE2, HarfBuzz and
# FreeType come from the source's own src/3rdparty. The sources are
# compiled in batches (Qt's unity build), which takes about half the time.
options="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_UNITY_BUILD=ON
 -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
 -DQT_QMAKE_TARGET_MKSPEC=win32-g++
 -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
 -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_printsupport=OFF
 -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
 -DFEATURE_tabletevent=OFF -DFEATURE_testlib=ON -DFEATURE_widgets=ON
 -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
 -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
 -DFEATURE_sql_sqlite=OFF -DFEATURE_system_sqlite=OFF"

# The build machine's own Qt: a foreign architecture's qt6-base-dev (the
# cross tests install one through multiarch) may stand beside it.
host_version=$(dpkg-query -W -f '${source:Version}' "qt6-base-dev:$(dpkg --print-architecture)" 2>/dev/null) || {
  echo "qt-windows: the build machine's Qt (qt6-base-dev) is not installed" >&2; exit 1; }
for tool in $triple-gcc-posix $triple-g++-posix $triple-windres ninja cmake dpkg-source; do
  command -v "$tool" >/dev/null || {
    echo "qt-windows: $tool is missing (tools/install-deps.sh windows installs it)" >&2; exit 1; }
done

# A private apt configuration that knows only the source index of this
# machine's own Debian release.
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || { echo "qt-windows: /etc/os-release names no Debian release" >&2; exit 1; }
apt_dir=$cache/apt-$release
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
{
  echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $release main"
  echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $release-security main"
  echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $release-updates main"
} >"$apt_dir/sources.list"
apt_options() {
  "$@" -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=- \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir" \
    -o Debug::NoLocking=1 -o APT::Sandbox::User=root
}
private_apt() { apt_options apt-get "$@"; }

# The source's identity: its .dsc checksum from the signed index. Offline,
# the index fetched last time answers.
private_apt -qq update >&2 || echo "qt-windows: apt update failed; using the index fetched before" >&2
dsc_sha=$(apt_options apt-cache --only-source showsrc qt6-base 2>/dev/null |
  awk -v want="$host_version" '
    /^Version:/ { mine = ($2 == want) }
    /^Checksums-Sha256:/ { on = mine; next }
    /^[^ ]/ { on = 0 }
    on && $3 ~ /\.dsc$/ { print $1; exit }')
[ -n "$dsc_sha" ] || { echo "qt-windows: no qt6-base $host_version in Debian's source index" >&2; exit 1; }

compiler=$($triple-g++-posix --version | head -n 1)
key=$(printf '%s\n' "$dsc_sha" "$options" "$toolchain" "$compiler" | sha256sum | cut -c1-16)
prefix=$cache/qt6-base-$host_version-mingw64-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work"
# Each step stops the script on failure: the source is unpacked only when
# its .dsc has the checksum of the signed index.
(cd "$work" && private_apt -qq --download-only source "qt6-base=$host_version" >&2)
dsc=$(cd "$work" && ls qt6-base_*.dsc)
if ! (cd "$work" && echo "$dsc_sha  $dsc" | sha256sum -c --quiet >&2); then
  echo "qt-windows: $dsc does not match the checksum of Debian's signed index" >&2
  exit 1
fi
(cd "$work" && dpkg-source -x "$dsc" src >&2)

start=$(date +%s)
# The compilers and find-root settings come from the project's own
# toolchain file, the one the programs are built with; Qt's build runs
# nothing under Wine.
# shellcheck disable=SC2086 # the options are one word each
cmake -G Ninja -S "$work/src" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$top/$toolchain" -DCMAKE_CROSSCOMPILING_EMULATOR= \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" $options >&2
cmake --build "$work/build" -j"$jobs" >&2
cmake --install "$work/build" >&2
# What the build was made from, for the download's licence notes.
{
  echo "qtbase built from Debian's source package qt6-base $host_version"
  echo "(.dsc SHA-256 $dsc_sha), cross-compiled with $compiler."
  echo "CMake options:"
  printf '%s\n' $options | sed 's/^/  /'
} >"$prefix/BUILT-FROM.txt"
cp "$work/src/LICENSES/LGPL-3.0-only.txt" "$work/src/LICENSES/GPL-3.0-only.txt" "$prefix/" 2>/dev/null ||
  cp "$work/src/LICENSE.LGPL3" "$work/src/LICENSE.GPL3" "$prefix/"
echo "built in $(( $(date +%s) - start )) s" >"$prefix/.complete"
rm -rf "$work"
echo "$prefix"

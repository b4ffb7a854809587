#!/bin/sh
# Installs the Debian packages the project needs, only those that are missing.
#   tools/install-deps.sh console   what the console program needs to build
#   tools/install-deps.sh windows   what the Windows download needs: both programs,
#                                   Qt built for Windows, the installer, Wine
#   tools/install-deps.sh cross     cross compilers and qemu-user (tools/test-cross.sh)
#   tools/install-deps.sh web       what the web page needs: emscripten, and Node,
#                                   Chromium, Firefox ESR and Orca for its tests
#   tools/install-deps.sh all       what every stage of tools/test.sh on this machine's
#                                   Debian release needs (tools/releases.sh)
# Packages whose names differ between releases come from tools/releases.sh.
set -eu
here=$(dirname "$0")
. "$here/releases.sh"
. "$here/architectures.sh"
release_packages "$this_release"
stages=$(release_stages "$this_release")

console_packages="cmake ninja-build g++ libc6-dev"
# The development and sanitizer builds with every test of theirs, and the
# fuzz targets; mmdebstrap makes the other release's root, and mount (not in
# a minimal root or container) mounts what it needs in it; gdb shows where a
# hung display test's threads wait (window/testkit/weston.py); procps's
# pkill (not in a container either) crashes the display server of
# window/tests/display_lost_test.sh; xterm and xfce4-terminal are the
# terminals the console program is run in (console/tests/in_terminal.py).
dev_packages="$console_packages clang libclang-rt-dev googletest libgtest-dev libgmock-dev
  libbenchmark-dev qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev
  xvfb xauth xdotool fonts-dejavu-core fontconfig locales valgrind python3 time
  desktop-file-utils appstream man-db groff-base dpkg-dev ninja-build x11-apps
  dbus dbus-x11 at-spi2-core python3-pyatspi weston xwayland qt6-wayland
  $screen_reader locales-all pngquant mmdebstrap mount gcovr gdb procps xterm xfce4-terminal"
# The cross compilers and qemu-user, for tools/test-cross.sh.
cross_packages="$console_packages googletest qemu-user"
for a in $(architectures); do cross_packages="$cross_packages g++-$(architecture_field "$a" 2)"; done
# The Debian packages, built and checked (packaging/tests/check_packages.sh),
# with the console package cross-built for arm64 and armhf: with those two
# architectures' C and C++ libraries, by which its dependencies are found.
package_cross_architectures="arm64 armhf"
package_packages="$dev_packages build-essential debhelper devscripts lintian blhc fakeroot
  g++-$(architecture_field arm64 2) g++-$(architecture_field armhf 2) qemu-user
  libc6-dev:arm64 $cxx_dev:arm64 libc6-dev:armhf $cxx_dev:armhf"
windows_packages="cmake ninja-build g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix googletest
  qt6-base-dev qt6-base-dev-tools dpkg-dev ninja-build wine64 wixl msitools icoutils
  xvfb xauth xdotool x11-apps python3 locales-all tmux openbox wmctrl fonts-wine"
# The web page: the two libraries built with emscripten, its tests under
# Node and in Debian's own Chromium and Firefox ESR (driven by the npm
# packages of web/package-lock.json), and Orca hearing it on a private
# accessibility bus; a native g++ and GoogleTest's sources for the
# comparison with the native build.
web_packages="cmake ninja-build g++ emscripten nodejs npm chromium firefox-esr python3
  googletest fonts-dejavu-core dbus dbus-x11 at-spi2-core xvfb xauth python3-pyatspi $screen_reader"

case "${1:-all}" in
  console) wanted=$console_packages ;;
  web) wanted=$web_packages ;;
  windows) wanted=$windows_packages ;;
  cross) wanted=$cross_packages ;;
  all)
    wanted=""
    for stage in $stages; do
      case $stage in
        dev|asan|fuzz) wanted="$wanted $dev_packages" ;;
        windows) wanted="$wanted $windows_packages" ;;
        cross) wanted="$wanted $cross_packages" ;;
        package) wanted="$wanted $package_packages" ;;
        web) wanted="$wanted $web_packages" ;;
      esac
    done
    ;;
  *) echo "usage: $0 [console|windows|cross|web|all]" >&2; exit 2 ;;
esac
wanted=$(printf '%s\n' $wanted | sort -u)

. "$here/lib.sh"

# apt_install PACKAGE...: installs them, waiting for another apt to finish.
apt_install() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "$@"
}

missing=""
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done

case " $stages " in *" package "*) package_stage=yes ;; *) package_stage="" ;; esac
if [ -n "$missing" ] && [ "${1:-all}" = all ] && [ -n "$package_stage" ]; then
  for a in $package_cross_architectures; do
    dpkg --print-foreign-architectures | grep -qx "$a" || as_root dpkg --add-architecture "$a"
  done
fi
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  as_root apt-get update
  apt_install $missing
fi

# The packages' own build dependencies, exactly as debian/control names
# them, for the package check's builds: what the lists above miss comes
# from there.
if [ "${1:-all}" = all ] && [ -n "$package_stage" ] &&
   ! (cd "$here/.." && dpkg-checkbuilddeps) >/dev/null 2>&1; then
  (cd "$here/.." && as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 \
     build-dep -y --no-install-recommends ./)
fi

if [ "${1:-all}" = all ]; then
  # Locales the tests run under: comma decimal points, Russian settings,
  # and the Russian single-byte codesets of the terminal tests.
  need=""
  for l in de_DE.utf8 ru_RU.utf8 ru_RU.koi8r; do
    locale -a 2>/dev/null | grep -qx "$l" || need=yes
  done
  if [ -n "$need" ]; then
    for l in "de_DE.UTF-8 UTF-8" "ru_RU.UTF-8 UTF-8" "ru_RU.KOI8-R KOI8-R"; do
      grep -qx "$l" /etc/locale.gen 2>/dev/null || echo "$l" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen
  fi
fi


#!/bin/sh
# Builds the Debian packages twice from the files under version control and
# fails on any finding of Debian's checks:
#   - lintian --pedantic -I on the .changes (source, .deb files,
#     .buildinfo): any error, warning, info or pedantic tag, but those that
#     debian/<package>.lintian-overrides overrides, each with its reason
#     (printed); an override that no longer matches is itself a tag;
#   - hardening-check on both programs, blhc on the build log, and the
#     floating-point options after Debian's flags on every compile line;
#   - the desktop entry, the AppStream metadata and the manual pages through
#     their validators, and each package's contents and dependencies;
#   - the packages' own tests (debian/tests: the console program's piped
#     report, the window program's start, and the window read through its
#     accessibility tree after a calculation) on the programs as packaged;
#   - reproducibility: the second build, in another directory and later,
#     without the tests, must give byte-identical .deb files; where one
#     differs, the files inside that differ are named.
# The first build runs the tests at build time, among them the model's
# exact-bit tests, with Debian's compiler flags.
#   check_packages.sh [WORK_DIR]     (default: a temporary directory)
set -u
# A package builds with its Build-Depends: the tests that those leave out
# stay out (debian/rules says which), whatever the test command asks.
unset SLOPER_REQUIRE_ALL_TESTS
src=$(cd "$(dirname "$0")/../.." && pwd)
. "$src/tools/lib.sh"
. "$src/tools/releases.sh"
release_packages "$this_release"
check_arguments "[WORK_DIR]" "$@"
work_folder "${1:-}"
"$src/tools/install-deps.sh" all || exit 1
jobs=$(nproc)
say() { echo "== $*"; }

# build DIR OPTIONS DPKG_BUILDPACKAGE_ARGS...
build() {
  dir=$1
  options=$2
  shift 2
  copy_tracked_files "$src" "$dir"
  if ! (cd "$dir" && DEB_BUILD_OPTIONS="$options parallel=$jobs" \
        dpkg-buildpackage -us -uc "$@") >"$dir.log" 2>&1; then
    tail -n 60 "$dir.log" >&2
    echo "FAIL: dpkg-buildpackage in $dir (log above)" >&2
    exit 1
  fi
}

start=$(date +%s)
say "first build, with the tests: $work/a/sloper"
build "$work/a/sloper" ""
grep -E '^[0-9]+% tests passed' "$work/a/sloper.log" || problem "no test run in the first build"
a=$work/a
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
console_deb=$a/sloperconsole_${version}_$arch.deb
window_deb=$a/sloperwin_${version}_$arch.deb

say "lintian --pedantic -I"
# One tag is expected where lintian is newer than Debian 12's: the source
# declares Standards-Version 4.6.2, the newest that Debian 12's lintian
# knows (it warns on a newer one, newer-standards-version), and Debian 13's
# names it out of date. An override cannot say so: on Debian 12 it would be
# unused, itself a tag.
case $this_release in
  bookworm) expected_tags="" ;;
  *) expected_tags=out-of-date-standards-version ;;
esac
# --info explains each tag shown. (With --show-overrides, lintian 2.116
# would fail on the overridden tags too.)
lintian --pedantic -I --info --fail-on error,warning,info,pedantic ${expected_tags:+--suppress-tags "$expected_tags"} \
  "$a/sloper_${version}_$arch.changes" >"$work/lintian" 2>&1
status=$?
grep -v '^N: running with root privileges' "$work/lintian"
for overrides in "$src"/debian/*.lintian-overrides; do
  [ -f "$overrides" ] && echo "overridden in debian/${overrides##*/}:" && sed 's/^/  /' "$overrides"
done
[ -z "$expected_tags" ] || echo "expected on Debian $this_release, not shown: $expected_tags"
[ $status -eq 0 ] && echo "lintian: nothing to report" || problem "lintian"

say "hardening-check"
mkdir -p "$work/root"
for deb in "$console_deb" "$window_deb"; do dpkg-deb -x "$deb" "$work/root"; done
# PIE, stack protector, fortify, read-only relocations, immediate binding.
# Control-flow protection is no feature of Debian 12's dpkg-buildflags, so
# it is not asked for (nor is stack clash protection, which only reports).
hardening="--verbose --nocfprotection"
# Branch protection (-mbranch-protection) is arm64's; Debian 13's
# hardening-check asks for it on every architecture unless told not to.
hardening-check --help 2>&1 | grep -q -e --nobranchprotection && hardening="$hardening --nobranchprotection"
for program in usr/bin/sloperconsole usr/bin/sloperwin; do
  hardening-check $hardening "$work/root/$program" || problem "hardening-check $program"
done

say "blhc"
blhc --all "$work/a/sloper.log" | grep -v -- '-fPIE' >"$work/blhc"
# Debian 12's compiler makes position-independent executables by default,
# so dpkg-buildflags adds no -fPIE that blhc --all would look for; PIE
# itself is checked above.
if [ -s "$work/blhc" ]; then cat "$work/blhc"; problem "blhc"; else echo "blhc: nothing found"; fi

say "floating-point options after Debian's flags"
compiles=$(grep -c -- ' -c /.*\.cpp$' "$work/a/sloper.log")
good=$(grep -- ' -c /.*\.cpp$' "$work/a/sloper.log" |
  grep -c -- '-O2 .*-fstack-protector-strong .*-ffp-contract=off -fno-fast-math')
bad=$(grep -- ' -c /.*\.cpp$' "$work/a/sloper.log" | grep -c -e '-ffast-math' -e '-Ofast' -e '-ffp-contract=fast')
echo "$good of $compiles compile lines carry them last, $bad undo them"
[ "$compiles" -gt 0 ] && [ "$good" -eq "$compiles" ] && [ "$bad" -eq 0 ] || problem "floating-point options"

say "contents, dependencies and validators"
dpkg-deb -c "$console_deb" >"$work/console-contents"
dpkg-deb -c "$window_deb" >"$work/window-contents"
for f in /usr/bin/sloperconsole /usr/share/man/man1/sloperconsole.1.gz \
         /usr/share/man/ru/man1/sloperconsole.1.gz /usr/share/doc/sloperconsole/copyright \
         /usr/share/doc/sloperconsole/changelog.gz; do
  grep -q " \.$f\$" "$work/console-contents" || problem "sloperconsole lacks $f"
done
app=$(sed -n 's/^set(SLOPER_APP_ID \([^)]*\))$/\1/p' "$src/CMakeLists.txt")
[ -n "$app" ] || problem "no SLOPER_APP_ID in CMakeLists.txt"
for f in /usr/bin/sloperwin /usr/share/applications/$app.desktop /usr/share/metainfo/$app.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$app.svg /usr/share/icons/hicolor/16x16/apps/$app.png \
         /usr/share/icons/hicolor/48x48/apps/$app.png /usr/share/icons/hicolor/256x256/apps/$app.png \
         /usr/share/man/man1/sloperwin.1.gz /usr/share/man/ru/man1/sloperwin.1.gz \
         /usr/share/doc/sloperwin/copyright /usr/share/doc/sloperwin/changelog.gz; do
  grep -q " \.$f\$" "$work/window-contents" || problem "sloperwin lacks $f"
done
# Under Wayland Qt's own platform plugin brings Qt's Wayland client
# library; the program itself links none, so it starts without them
# elsewhere.
needed=$(readelf -d "$work/root/usr/bin/sloperwin" | grep NEEDED)
case $needed in *[Ww]ayland*) problem "sloperwin itself needs a Wayland library: $needed" ;; esac
console_depends=$(dpkg-deb -f "$console_deb" Depends)
window_depends=$(dpkg-deb -f "$window_deb" Depends)
case $console_depends in *qt*) problem "sloperconsole depends on Qt: $console_depends" ;; esac
[ "$(echo "$window_depends" | grep -o 'libqt6svg6' | wc -l)" -eq 1 ] ||
  problem "sloperwin must name libqt6svg6 once: $window_depends"
# Debian 13's Qt Core is libqt6core6t64 (the 64-bit time_t transition).
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  case $window_depends in *"$lib "*|*"${lib}t64 "*) ;; *) problem "sloperwin Depends lacks $lib: $window_depends" ;; esac
done
desktop-file-validate "$work/root/usr/share/applications/$app.desktop" || problem "desktop entry"
appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/$app.metainfo.xml" \
  >"$work/appstream" 2>&1 || { cat "$work/appstream"; problem "AppStream metadata"; }
for page in "$work"/root/usr/share/man/man1/*.1.gz "$work"/root/usr/share/man/ru/man1/*.1.gz; do
  warnings=$(LANG=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || problem "manual page $page: $warnings"
done

say "the packages' own tests (debian/tests), on the programs as packaged"
# The expected report comes from the first build's write_dialogue_screens
# (built with its tests), so the console test builds nothing here.
AUTOPKGTEST_TMP="$work/autopkgtest-console" SLOPER_SCREENS_PROGRAM="$a/sloper/debian/build/console/testkit/write_dialogue_screens" \
  PATH="$work/root/usr/bin:$PATH" sh "$src/debian/tests/console-report" || problem "debian/tests/console-report"
AUTOPKGTEST_TMP="$work/autopkgtest-window" PATH="$work/root/usr/bin:$PATH" sh "$src/debian/tests/window-starts" ||
  problem "debian/tests/window-starts"
# As autopkgtest runs it: from the top of the source tree.
mkdir -p "$work/autopkgtest-accessible"
(cd "$src" && AUTOPKGTEST_TMP="$work/autopkgtest-accessible" PATH="$work/root/usr/bin:$PATH" \
   sh debian/tests/window-accessible) || problem "debian/tests/window-accessible"
printf '7050\n' | setsid -w "$work/root/usr/bin/sloperconsole" >"$work/dialogue"

say "second build, without the tests, elsewhere and later: $work/b/other/place/sloper"
build "$work/b/other/place/sloper" nocheck -b
b=$work/b/other/place
for deb in "$a"/*.deb; do
  name=$(basename "$deb")
  if [ ! -f "$b/$name" ]; then
    problem "the second build made no $name"
  elif cmp -s "$deb" "$b/$name"; then
    echo "identical: $name"
  else
    problem "$name differs between the two builds"
    sh "$src/packaging/tests/compare_debs.sh" "$deb" "$b/$name"
  fi
done

say "the console package cross-built without Qt and tests, run under qemu"
architectures_file=$src/cmake/architectures.txt
. "$src/tools/architectures.sh"
for target in arm64 armhf; do
  triple=$(architecture_field "$target" 2)
  qemu=qemu-$(architecture_field "$target" 3)
  build "$work/cross-$target/sloper" nocheck -b -a"$target" -Ppkg.sloper.nowindow,nocheck
  deb=$work/cross-$target/sloperconsole_${version}_$target.deb
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$target" ] || { problem "no sloperconsole for $target"; continue; }
  [ ! -e "$work/cross-$target/sloperwin_${version}_$target.deb" ] || problem "sloperwin built for $target"
  rm -rf "$work/cross-$target/root"
  dpkg-deb -x "$deb" "$work/cross-$target/root"
  printf '7050\n' | setsid -w "$qemu" -L "/usr/$triple" "$work/cross-$target/root/usr/bin/sloperconsole" \
    >"$work/cross-$target/dialogue"
  if cmp -s "$work/cross-$target/dialogue" "$work/dialogue"; then
    echo "sloperconsole for $target: the same dialogue as for $arch"
  else
    problem "sloperconsole for $target answers otherwise than for $arch"
  fi
done

echo "packaging check: $(( $(date +%s) - start )) s"
[ $fail -eq 0 ] && echo "packaging check passed"
exit $fail

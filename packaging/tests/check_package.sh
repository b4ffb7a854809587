#!/bin/sh
# Checks the installable parts and the Debian package built from a build
# directory: metadata validators, manual pages, package contents and
# dependencies, and the console program run from its installed place.
#   check_package.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
build=$2
app=org.example.sloper
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

desktop-file-validate "$src/packaging/$app.desktop" || problem "desktop entry"
appstreamcli validate --no-net --pedantic "$src/packaging/$app.metainfo.xml" >"$work/as" 2>&1 ||
  { cat "$work/as" >&2; problem "AppStream metadata"; }

for page in man/sloperconsole.1 man/sloperwin.1 man/ru/sloperconsole.1 man/ru/sloperwin.1; do
  warnings=$(LANG=C.UTF-8 MANWIDTH=80 man --warnings -l "$src/packaging/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || problem "manual page $page: $warnings"
  LANG=C.UTF-8 MANWIDTH=80 man -l "$src/packaging/$page" 2>/dev/null | grep -q "936" ||
    problem "manual page $page lacks the formulas"
done

(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/deb/*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for f in /usr/bin/sloperconsole /usr/bin/sloperwin \
         /usr/share/applications/$app.desktop /usr/share/metainfo/$app.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$app.svg \
         /usr/share/icons/hicolor/16x16/apps/$app.png /usr/share/icons/hicolor/24x24/apps/$app.png \
         /usr/share/icons/hicolor/32x32/apps/$app.png /usr/share/icons/hicolor/48x48/apps/$app.png \
         /usr/share/icons/hicolor/128x128/apps/$app.png /usr/share/icons/hicolor/256x256/apps/$app.png \
         /usr/share/man/man1/sloperconsole.1 /usr/share/man/man1/sloperwin.1 \
         /usr/share/man/ru/man1/sloperconsole.1 /usr/share/man/ru/man1/sloperwin.1; do
  grep -qx "$f" "$work/contents" || grep -qx "$f.gz" "$work/contents" || problem "package lacks $f"
done

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6svg6 libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  echo "$depends" | grep -q "$lib" || problem "Depends lacks $lib: $depends"
done

dpkg-deb -x "$deb" "$work/root"
expected=$(printf '7050\n' | setsid -w "$build/console/sloperconsole" | od -An -tx1)
actual=$(printf '7050\n' | setsid -w "$work/root/usr/bin/sloperconsole" | od -An -tx1)
[ -n "$actual" ] && [ "$actual" = "$expected" ] || problem "installed sloperconsole dialogue differs"
printf '7050\n' | setsid -w "$work/root/usr/bin/sloperconsole" | iconv -f cp1251 -t utf-8 | grep -q "40.49 метров" ||
  problem "installed sloperconsole report"

exit $fail

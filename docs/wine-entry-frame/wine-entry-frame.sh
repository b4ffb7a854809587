#!/bin/sh
# The entry field's frame under Wine drawn as its corners only, shown with
# programs that have nothing of sloper's, in a new Wine prefix, each on a
# display of its own: edit_border_alpha.exe (Wine's uxtheme alone: the
# border's pixels) and entry_frame.exe (an entry field and a button, Qt's
# default style) driven by hover.py, with the client-area animations on
# (Wine's default) and then off. Each prints what it found; the status is
# 1 when one of them could not run.
#
#   wine-entry-frame.sh QT_PREFIX [ROUNDS] [BUSY]
#
# QT_PREFIX is a Qt 6 for Windows built with MinGW-w64 (tools/qt-windows.sh
# prints the project's); BUSY processes (default 0) keep cores busy
# meanwhile. Needs x86_64-w64-mingw32-g++-posix, wine, xvfb-run, xdotool and xwd.
set -eu
qt=$1 rounds=${2:-50} busy=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=""
trap 'for p in $pids; do kill "$p"; done; WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
PATH=/usr/lib/wine:$PATH
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$work/prefix"

x86_64-w64-mingw32-gcc -o "$work/edit_border_alpha.exe" "$here/edit_border_alpha.c" -luxtheme -lgdi32
x86_64-w64-mingw32-g++-posix -std=c++17 -o "$work/entry_frame.exe" "$here/entry_frame.cpp" \
  -I"$qt/include" -I"$qt/include/QtCore" -I"$qt/include/QtGui" -I"$qt/include/QtWidgets" \
  -L"$qt/lib" -lQt6Widgets -lQt6Gui -lQt6Core
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="Z:$qt/bin;Z:$runtime;Z:$pthread"
wine64 wineboot -i >/dev/null 2>&1
wineserver -w

status=0
on_display() {
  xvfb-run -a -s "-nolisten tcp -noreset -screen 0 800x600x24" "$@" || status=1
  wineserver -k 2>/dev/null || true
  wineserver -w
}

echo "== Wine's uxtheme: the entry field's border drawn into a cleared 32-bit DIB"
on_display wine64 "$work/edit_border_alpha.exe"

i=0
while [ "$i" -lt "$busy" ]; do
  sh -c 'while :; do :; done' &
  pids="$pids $!"
  i=$((i + 1))
done
echo "== entry_frame.exe, client-area animations on (Wine's default), $busy busy processes"
on_display python3 "$here/hover.py" "$rounds" wine64 "$work/entry_frame.exe"
# UserPreferencesMask as Wine's default but for bit 0x02 of byte 4
# (SPI_GETCLIENTAREAANIMATION).
wine64 reg add 'HKCU\Control Panel\Desktop' /v UserPreferencesMask /t REG_BINARY /d 3000008010000000 /f >/dev/null 2>&1
wineserver -w
echo "== entry_frame.exe, client-area animations off, $busy busy processes"
on_display python3 "$here/hover.py" "$rounds" wine64 "$work/entry_frame.exe"
exit "$status"

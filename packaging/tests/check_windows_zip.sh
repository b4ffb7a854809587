#!/bin/sh
# Unpacks the Windows download and checks what it holds: the programs, the
# DLLs the window program needs, the licences and the read-me, the texts
# with CR LF line ends and the read-me as UTF-8 with a byte order mark.
# Then the unpacked console program's piped dialogue is compared byte for
# byte with the build machine's program, and, when the download has the
# window program, that program is started from the unpacked folder in a
# new Wine prefix (cmake/wine-prefix.sh) on a virtual X display and used as a user would
# (SLOPER_WINDOW_DRIVER, the end-to-end table's driver, as its row
# sloperwin.windows.program_96dpi, with the reference painting
# SLOPER_WINDOW_REFERENCE; SLOPER_WINE and SLOPER_WINESERVER).
#   check_windows_zip.sh CMAKE ZIP COMPARE_SCRIPT HOST_PROGRAM EMULATOR...
set -u
. "$(dirname "$0")/../../tools/lib.sh"
check_arguments "CMAKE ZIP COMPARE_SCRIPT HOST_PROGRAM EMULATOR..." "$@"
cmake=$1
zip=$2
compare=$3
host=$4
shift 4
work_folder

folder=$(basename "$zip" .zip)
(cd "$work" && "$cmake" -E tar xf "$zip") || { echo "FAIL: cannot unpack $zip" >&2; exit 1; }
contents=$(cd "$work/$folder" && find . -type f | sort | tr '\n' ' ')
expected="./LICENSE.txt ./README.txt ./sloperconsole.exe "
if [ -n "${SLOPER_WINDOW_DRIVER:-}" ]; then
  expected="./LICENSE.txt ./Qt6Core.dll ./Qt6Gui.dll ./Qt6Widgets.dll ./README.txt \
./libgcc_s_seh-1.dll ./licenses/Qt/BUILT-FROM.txt ./licenses/Qt/GPL-3.0-only.txt \
./licenses/Qt/LGPL-3.0-only.txt ./libstdc++-6.dll ./libwinpthread-1.dll \
./platforms/qwindows.dll ./sloperconsole.exe ./sloperwin.exe ./styles/qmodernwindowsstyle.dll "
  expected=$(printf '%s' "$expected" | tr ' ' '\n' | grep . | LC_ALL=C sort | tr '\n' ' ')
  contents=$(printf '%s' "$contents" | tr ' ' '\n' | grep . | LC_ALL=C sort | tr '\n' ' ')
fi
[ "$contents" = "$expected" ] || problem "the zip holds: $contents"

cr=$(printf '\r')
for text in README.txt LICENSE.txt; do
  file=$work/$folder/$text
  [ -s "$file" ] || { problem "$text is empty or missing"; continue; }
  lines=$(wc -l <"$file")
  crlf=$(grep -c "$cr\$" "$file")
  [ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] && [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] ||
    problem "$text: $crlf of $lines lines end in CR LF"
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || problem "$text is not UTF-8"
done
[ "$(head -c 3 "$work/$folder/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  problem "README.txt does not begin with a byte order mark"
grep -q "Запуск" "$work/$folder/README.txt" && grep -q "To run it" "$work/$folder/README.txt" ||
  problem "README.txt lacks the Russian or the English part"
version=${folder#sloper-}
version=${version%%-windows-*}
[ "$(grep -c "sloper $version " "$work/$folder/README.txt")" -eq 2 ] ||
  problem "README.txt does not name version $version in both parts"
grep -q "^MIT License" "$work/$folder/LICENSE.txt" || problem "LICENSE.txt is not the licence"

sh "$compare" "$host" "$@" "$work/$folder/sloperconsole.exe" || fail=1

if [ -n "${SLOPER_WINDOW_DRIVER:-}" ]; then
  grep -q "qt6-base" "$work/$folder/licenses/Qt/BUILT-FROM.txt" ||
    problem "licenses/Qt/BUILT-FROM.txt does not name the source package"
  grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$work/$folder/licenses/Qt/LGPL-3.0-only.txt" ||
    problem "licenses/Qt/LGPL-3.0-only.txt is not the LGPL"
  server=${SLOPER_WINESERVER:-wineserver}
  . "$(dirname "$0")/../../cmake/wine-env.sh"
  # A new prefix as the reference painting's: with Wine's Tahoma.
  sh "$(dirname "$0")/../../cmake/wine-prefix.sh" "$work/prefix" "${SLOPER_WINE:-wine}" "$server" win10 ||
    problem "no Wine prefix"
  WINEPREFIX="$work/prefix" LC_ALL=en_US.UTF-8 \
    python3 "$(dirname "$0")/../../window/testkit/on_display.py" python3 "$SLOPER_WINDOW_DRIVER" \
      --reference "$SLOPER_WINDOW_REFERENCE" --shot "$(dirname "$zip")/sloperwin-unpacked.png" \
      sloperwin.windows.program_96dpi "${SLOPER_WINE:-wine}" "$work/$folder/sloperwin.exe" || problem "the unpacked window program"
  WINEPREFIX="$work/prefix" "$server" -k 2>/dev/null
fi
exit $fail

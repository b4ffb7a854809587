#!/bin/sh
# What Windows reads from sloperwin.exe before it runs a line of it: a
# program of the graphical subsystem (no console window), its icon at 16 to
# 256 pixels, its version information and its manifest.
#   check_windows_resources.sh PROGRAM.exe VERSION OBJDUMP
set -u
. "$(dirname "$0")/../../../tools/lib.sh"
check_arguments "PROGRAM.exe VERSION OBJDUMP" "$@"
exe=$1
version=$2
objdump=$3
work_folder

"$objdump" -p "$exe" | grep -q "^Subsystem.*(Windows GUI)" || problem "not a program of the graphical subsystem"

wrestool -x -t 14 -o "$work/icon.ico" "$exe" 2>/dev/null || problem "no icon group"
sizes=$(icotool -l "$work/icon.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 24x24 32x32 48x48 128x128 256x256 " ] || problem "icon sizes: $sizes"

# Version information: UTF-16 strings; read as text with the NULs dropped.
wrestool -x -R -t 16 "$exe" 2>/dev/null | tr -d '\000' >"$work/version"
for text in "ProductName" "sloper" "FileVersion$version" "ProductVersion$version" \
            "the sloper authors" "MIT License" "OriginalFilenamesloperwin.exe"; do
  grep -aq "$text" "$work/version" || problem "version information lacks '$text'"
done

wrestool -x -R -t 24 "$exe" 2>/dev/null >"$work/manifest"
for text in "PerMonitorV2" "true/pm" 'level="asInvoker"' 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
            "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"; do
  grep -q "$text" "$work/manifest" || problem "the manifest lacks $text"
done
[ $fail -eq 0 ] && echo "graphical subsystem; icon $sizes; version $version, the sloper authors, MIT; manifest: per-monitor v2, common controls 6, asInvoker, Windows 10/11"
exit $fail

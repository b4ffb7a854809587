#!/bin/sh
# Checks that every DLL which a program or DLL of the Windows download
# imports is either in the download's folder, beside the programs, or one
# that Windows 10 has in System32 (ALLOWED: one lower-case name a line,
# "#" begins a comment). The console program must need none of the
# download's DLLs: alone in a folder, it passes the same check. Then, so
# that the check is seen to work, the same on the window program alone,
# without the DLLs it brings: that must name Qt6Core.dll as missing.
#   check_dll_imports.sh CMAKE OBJDUMP ALLOWED ZIP
set -u
. "$(dirname "$0")/../../tools/lib.sh"
check_arguments "CMAKE OBJDUMP ALLOWED ZIP" "$@"
cmake=$1
objdump=$2
allowed=$3
zip=$4
work_folder

# missing_imports FOLDER: "file: dll" for each import found nowhere.
missing_imports() {
  folder=$1
  here=$(cd "$folder" && find . -maxdepth 1 -type f -iname '*.dll' | sed 's|^\./||' | tr 'A-Z' 'a-z')
  system=$(sed 's/#.*//; s/[[:space:]]//g; /^$/d' "$allowed")
  (cd "$folder" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) | sed 's|^\./||' | LC_ALL=C sort) |
  while IFS= read -r file; do
    "$objdump" -p "$folder/$file" | sed -n 's/^[[:space:]]*DLL Name: *//p' | tr -d '\r' |
    while IFS= read -r dll; do
      name=$(printf '%s' "$dll" | tr 'A-Z' 'a-z')
      printf '%s\n' "$here" | grep -qxF "$name" && continue
      printf '%s\n' "$system" | grep -qxF "$name" && continue
      printf '%s: %s\n' "$file" "$dll"
    done
  done
}

# Fails the check with MESSAGE when a program or DLL in FOLDER imports one
# that is neither beside it nor Windows 10's.
#   imports_only_the_allowed FOLDER MESSAGE
imports_only_the_allowed() {
  missing=$(missing_imports "$1")
  if [ -n "$missing" ]; then
    echo "FAIL: $2" >&2
    printf '%s\n' "$missing" >&2
    exit 1
  fi
}

folder=$(basename "$zip" .zip)
(cd "$work" && "$cmake" -E tar xf "$zip") || { echo "FAIL: cannot unpack $zip" >&2; exit 1; }
count=$(cd "$work/$folder" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) | wc -l)
imports_only_the_allowed "$work/$folder" \
  "imported, but neither in the download nor in Windows 10's System32 ($allowed):"
echo "every import of the $count programs and DLLs is in the download or in Windows 10"

mkdir "$work/console"
cp "$work/$folder/sloperconsole.exe" "$work/console/"
imports_only_the_allowed "$work/console" \
  "the console program does not run by itself; it imports, beyond Windows 10's DLLs:"
echo "the console program alone imports only Windows 10's DLLs"

if [ -f "$work/$folder/sloperwin.exe" ]; then
  mkdir "$work/alone"
  cp "$work/$folder/sloperwin.exe" "$work/alone/"
  alone=$(missing_imports "$work/alone")
  if ! printf '%s\n' "$alone" | grep -qx 'sloperwin.exe: Qt6Core.dll'; then
    echo "FAIL: the window program alone, without its DLLs, passes the check: $alone" >&2
    exit 1
  fi
  echo "the window program alone, without its DLLs, is caught: $(printf '%s' "$alone" | tr '\n' ' ')"
fi

#!/bin/sh
# Unpacks the Windows download and checks what it holds: the program, the
# licence and the read-me, both texts with CR LF line ends and the read-me
# as UTF-8 with a byte order mark. Then the unpacked program's piped
# dialogue is compared byte for byte with the build machine's program.
#   check_windows_zip.sh CMAKE ZIP COMPARE_SCRIPT HOST_PROGRAM EMULATOR...
set -u
cmake=$1
zip=$2
compare=$3
host=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

folder=$(basename "$zip" .zip)
(cd "$work" && "$cmake" -E tar xf "$zip") || { echo "FAIL: cannot unpack $zip" >&2; exit 1; }
contents=$(cd "$work" && find . -type f | sort | tr '\n' ' ')
[ "$contents" = "./$folder/LICENSE.txt ./$folder/README.txt ./$folder/sloperconsole.exe " ] ||
  problem "the zip holds: $contents"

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
exit $fail

#!/bin/sh
# Builds the Windows download twice, from two copies of the files under
# version control made at different times into folders of different
# lengths, the second under another umask, and compares the results: every
# file has other times and every path in the build another length. The zips
# must be the same bytes; the installers, when the build makes one, the
# same but for what wixl writes anew each time (the package code and the
# times of creation and saving in the summary information).
#   check_reproducible_download.sh SOURCE_DIR WORK_DIR PRESET [QT_PREFIX]
# PRESET is the configure preset of the build (windows, or windows-qt with
# Qt for Windows in QT_PREFIX). WORK_DIR is made anew, and removed again
# unless the comparison fails.
set -u
. "$(dirname "$0")/../../tools/lib.sh"
check_arguments "SOURCE_DIR WORK_DIR PRESET [QT_PREFIX]" "$@"
source=$1
preset=$3
qt=${4:-}
work_folder "$2"

# copy FOLDER: the files under version control as they stand in SOURCE_DIR,
# dated now.
copy() {
  mkdir -p "$1"
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
    tar -xf - -C "$1" --touch
}

# build FOLDER: the download (and installer) without tests.
build() {
  (cd "$1" &&
    cmake --preset "$preset" -DSLOPER_BUILD_TESTS=OFF ${qt:+-DSLOPER_WINDOWS_QT="$qt"} \
      -DSLOPER_BUILD_BENCHMARKS=OFF >"$1.configure.log" 2>&1 &&
    cmake --build --preset "$preset" --target windows_zip >"$1.build.log" 2>&1 &&
    if cmake --build --preset "$preset" --target help | grep -q windows_msi; then
      cmake --build --preset "$preset" --target windows_msi >>"$1.build.log" 2>&1
    fi) || { echo "FAIL: the build in $1 failed; see $1.build.log" >&2; exit 1; }
}

first=$work/a
second=$work/the-second-copy-in-a-folder-of-a-much-longer-name
copy "$first"
build "$first"
sleep 2  # the second copy's files at least two seconds younger
copy "$second"
(umask 077 && build "$second")

out=build/$preset
zip=$(cd "$first/$out" && ls sloper-*-windows-*.zip)
if cmp "$first/$out/$zip" "$second/$out/$zip"; then
  echo "the same bytes from both copies: $zip"
else
  problem "$zip differs between the copies; the files that differ:"
  for d in "$first" "$second"; do
    mkdir -p "$d/unpacked" && (cd "$d/unpacked" && cmake -E tar xf "$d/$out/$zip")
  done
  diff -r "$first/unpacked" "$second/unpacked" >&2
fi

msi=$(cd "$first/$out" && ls sloper-*-windows-*.msi 2>/dev/null)
if [ -n "$msi" ]; then
  # The installer's tables and streams, and its summary, as files.
  for d in "$first" "$second"; do
    mkdir -p "$d/msi-dump"
    msidump -t -s -d "$d/msi-dump" "$d/$out/$msi" >/dev/null || problem "msidump cannot read $d/$out/$msi"
  done
  # The summary's stream is named with a leading control character
  # (\005SummaryInformation); its fields are compared below.
  differs=$(diff -r -x _SummaryInformation.idt -x '*SummaryInformation' "$first/msi-dump" "$second/msi-dump")
  summary=$(diff "$first/msi-dump/_SummaryInformation.idt" "$second/msi-dump/_SummaryInformation.idt" |
    grep '^[<>]' | grep -v -E '^[<>] (9|12|13)	')
  if [ -z "$differs$summary" ]; then
    echo "the same from both copies but for the package code and times that wixl writes anew: $msi"
  else
    problem "$msi differs between the copies: $differs $summary"
  fi
fi

[ "$fail" -eq 0 ] && rm -rf "$work"
exit $fail

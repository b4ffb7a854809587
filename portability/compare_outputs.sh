#!/bin/sh
# Runs the build machine's program and the same program built for another
# processor (under an emulator such as qemu-user) and compares their
# outputs byte for byte; on a difference, shows the first differing lines.
#
#   compare_outputs.sh HOST_PROGRAM EMULATOR... OTHER_PROGRAM
set -u
host=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$host" >"$work/host.out" || { echo "the host program failed"; exit 1; }
"$@" >"$work/other.out" || { echo "the other program failed"; exit 1; }
if cmp -s "$work/host.out" "$work/other.out"; then
  echo "same $(wc -l <"$work/host.out") lines"
  exit 0
fi
echo "outputs differ in $(diff "$work/host.out" "$work/other.out" | grep -c '^<') of $(wc -l <"$work/host.out") lines:"
diff "$work/host.out" "$work/other.out" | head -n 20
exit 1

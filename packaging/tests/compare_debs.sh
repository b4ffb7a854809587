#!/bin/sh
# Says where two builds of one .deb differ: the control part, the list of
# files with owners, modes and times, and each file's contents.
#   compare_debs.sh FIRST.deb SECOND.deb
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=0
for d in "$1" "$2"; do
  n=$((n + 1))
  mkdir -p "$work/$n/root"
  dpkg-deb -I "$d" >"$work/$n/control"
  dpkg-deb --fsys-tarfile "$d" | tar -tv --full-time >"$work/$n/listing"
  dpkg-deb -x "$d" "$work/$n/root"
  (cd "$work/$n/root" && find . -type f -exec md5sum {} + | sort -k 2) >"$work/$n/md5sums"
done
cmp -s "$work/1/control" "$work/2/control" ||
  { echo "  the control part differs:"; diff "$work/1/control" "$work/2/control" | head -n 20; }
cmp -s "$work/1/listing" "$work/2/listing" ||
  { echo "  the file list, owners, modes or times differ:"; diff "$work/1/listing" "$work/2/listing" | head -n 20; }
# Paths whose checksum differs or that only one holds.
diff "$work/1/md5sums" "$work/2/md5sums" | sed -n 's/^[<>] [0-9a-f]*  \./  differs: /p' | sort -u

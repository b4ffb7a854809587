#!/bin/sh
# The version of project(VERSION) must be the one that the Debian changelog,
# the newest release of the AppStream metadata, the manual pages and the
# built programs give.
#   check_version.sh VERSION SOURCE_DIR PROGRAM...
set -u
version=$1
src=$2
shift 2
fail=0
differs() { echo "FAIL: $1 says '$2', the project $version" >&2; fail=1; }

# The first entry's version, without a Debian revision.
changelog=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$src/debian/changelog")
[ "${changelog%-*}" = "$version" ] || differs debian/changelog "$changelog"

metainfo=$(grep -o '<release [^>]*version="[^"]*"' "$src"/packaging/sloperwin.metainfo.xml.in |
  head -n 1 | sed 's/.*version="\([^"]*\)"/\1/')
[ "$metainfo" = "$version" ] || differs "the metadata's newest release" "$metainfo"

for page in "$src"/packaging/man/*.1 "$src"/packaging/man/*/*.1; do
  th=$(grep -m 1 '^\.TH ' "$page")
  case $th in
    *"\"sloper $version\""*) ;;
    *) differs "${page#"$src"/}" "$th" ;;
  esac
done

for program in "$@"; do
  name=$(basename "$program" .exe)
  mark=$(grep -a -o "@(#)$name [0-9A-Za-z.~+-]*" "$program" | head -n 1)
  [ "$mark" = "@(#)$name $version" ] || differs "$program" "$mark"
done

[ $fail -eq 0 ] && echo "version $version everywhere"
exit $fail

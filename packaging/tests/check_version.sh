#!/bin/sh
# The version of project(VERSION) must be the one that the Debian changelog's
# newest entry gives, and the one that the generated AppStream metadata
# (its newest release), the generated manual pages and the built programs
# carry.
#   check_version.sh VERSION CHANGELOG FILE...
# Each FILE is a manual page (*.1), the metadata (*.xml) or a program.
set -u
. "$(dirname "$0")/../../tools/lib.sh"
check_arguments "VERSION CHANGELOG FILE..." "$@"
version=$1
changelog=$2
shift 2
differs() { echo "FAIL: $1 says '$2', the project $version" >&2; fail=1; }

# The first entry's version, without a Debian revision.
entry=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$changelog")
[ "${entry%-*}" = "$version" ] || differs "$changelog" "$entry"

for file in "$@"; do
  case $file in
    *.1)
      th=$(grep -m 1 '^\.TH ' "$file")
      case $th in
        *"\"sloper $version\""*) ;;
        *) differs "$file" "$th" ;;
      esac ;;
    *.xml)
      release=$(grep -o '<release [^>]*version="[^"]*"' "$file" | head -n 1 | sed 's/.*version="\([^"]*\)"/\1/')
      [ "$release" = "$version" ] || differs "$file's newest release" "$release" ;;
    *)
      name=$(basename "$file" .exe)
      mark=$(grep -a -o "@(#)$name [0-9A-Za-z.~+-]*" "$file" | head -n 1)
      [ "$mark" = "@(#)$name $version" ] || differs "$file" "$mark" ;;
  esac
done

[ $fail -eq 0 ] && echo "version $version everywhere"
exit $fail

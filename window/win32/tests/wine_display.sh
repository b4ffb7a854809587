#!/bin/sh
# Runs a Windows program under Wine on a virtual X display of its own
# (window/testkit/on_display.py), in a Wine prefix made for one display resolution, and passes
# its exit status on. The prefix's Wine server is stopped afterwards, so
# that the next run starts on its own display.
#
#   wine_display.sh PREFIX COMMAND...
#
# PREFIX was made by cmake/WineTests.cmake (its LogPixels set); COMMAND is
# run with WINEPREFIX=PREFIX and may start Wine itself or be a script that
# does (SLOPER_WINE names the wine program).
set -eu
prefix=$1
shift
. "$(dirname "$0")/../../../cmake/wine-env.sh"
export WINEPREFIX="$prefix"
server=${SLOPER_WINESERVER:-wineserver}
"$server" -k 2>/dev/null || true
"$server" -w
status=0
python3 "$(dirname "$0")/../../testkit/on_display.py" "$@" || status=$?
"$server" -k 2>/dev/null || true
"$server" -w
exit "$status"

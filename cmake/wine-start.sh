#!/bin/sh
# Starts Wine's server for a prefix, to stay for 30 seconds after its last
# program ends, and Wine's own services, all with no output of their own.
# Tests that start under Wine afterwards begin at once, and end as soon as
# they do: otherwise the server and services that a test's start brings up
# hold its output open until they stop, seconds later.
#
#   wine-start.sh PREFIX WINESERVER EMULATOR...
prefix=$1
server=$2
shift 2
WINEPREFIX=$prefix "$server" -p30 </dev/null >/dev/null 2>&1
"$@" cmd /c exit </dev/null >/dev/null 2>&1
exit 0

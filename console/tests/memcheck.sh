#!/bin/sh
# The console program under valgrind's memcheck: no error and no leak for an
# accepted frequency, for rejections, and for the end of the input.
#   memcheck.sh path/to/sloperconsole
set -eu
program=$1
status=0
for input in '7050\n' 'abc\n999\n\n1e3 kHz\n' '' 'x\ny\n'; do
  if ! printf "$input" | setsid -w valgrind --quiet --error-exitcode=99 --leak-check=full \
      --show-leak-kinds=all --errors-for-leak-kinds=all "$program" >/dev/null; then
    echo "memcheck failed for input: $input" >&2
    status=1
  fi
done
exit $status

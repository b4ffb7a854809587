#!/bin/sh
# Lists the shared libraries that a cross-built program loads when run under
# qemu-user as the tests run it, and fails unless every one comes from
# LIBRARY_DIR, the target's folder that holds the cross compiler's C and C++
# libraries (/lib under qemu's -L). A library from elsewhere, such as the
# target's C library that multiarch installs in /lib/<triplet>, would run
# beside the cross compiler's loader, which need not match it.
#
#   check_cross_libraries.sh LIBRARY_DIR QEMU_USER... PROGRAM
set -u
dir=$1
shift
# The target's loader lists the libraries and stops; qemu hands the
# variable to the target alone.
listing=$(QEMU_SET_ENV=LD_TRACE_LOADED_OBJECTS=1 "$@" 2>&1) || {
  echo "the program could not be listed:"
  echo "$listing"
  exit 1
}
echo "$listing"
libraries=$(echo "$listing" | sed -n 's/^[[:space:]]*[^[:space:]]* => \([^[:space:]]*\) .*/\1/p')
if [ -z "$libraries" ]; then
  echo "FAILED: no libraries listed"
  exit 1
fi
status=0
for library in $libraries; do
  if [ "$(dirname "$library")" != "$dir" ]; then
    echo "FAILED: $library is not from $dir"
    status=1
  fi
done
exit $status

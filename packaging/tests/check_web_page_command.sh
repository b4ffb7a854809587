#!/bin/sh
# The README's command for the web page, `tools/web-page.sh`, run as a user
# would, right after the test command's web stage: here on the web release
# (tools/releases.sh), in that release's root on any other. It prints one
# line, the path of build/web/web/sloper-<version>.html in this tree, and
# that file is the stage's own, byte for byte. The stage's build folder
# serves the command, so it builds nothing anew.
#   packaging/tests/check_web_page_command.sh   (as tools/test.sh runs it)
set -u
cd "$(dirname "$0")/../.." || exit 1
. tools/lib.sh
. tools/releases.sh
check_arguments "" "$@"

if [ "$this_release" = "$web_release" ]; then
  at_stage() { sh -c "$1"; }
else
  at_stage() { tools/test-debian.sh "$web_release" shell sh -c "$1"; }
fi

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
version=${version%-*}
name=sloper-$version.html
if ! stage=$(at_stage "sha256sum <build/web/web/$name"); then
  problem "the web stage made no build/web/web/$name"
elif ! printed=$(tools/web-page.sh); then
  problem "tools/web-page.sh failed"
elif [ "$printed" != "$PWD/build/web/web/$name" ]; then
  problem "tools/web-page.sh printed '$printed', not $PWD/build/web/web/$name"
elif [ "$(sha256sum <"$printed")" != "$stage" ]; then
  problem "$printed is not the web stage's $name"
else
  echo "tools/web-page.sh: $printed, the web stage's, byte for byte"
fi
exit $fail

#!/bin/sh
# Builds the web page, one self-contained HTML file (the `web` preset: the
# two libraries and the page's module built with emscripten), and prints
# its path, build/web/web/sloper-<version>.html.
# The page is the web release's build (tools/releases.sh): on that release
# it is built here; on any other, in that release's root
# (tools/test-debian.sh, which needs root: through sudo when not run as
# root), brought up to date the way the test command does, and the file is
# copied out into this tree's build/web/web. The same bytes either way. The
# standard output is the path alone.
# Environment: SLOPER_CACHE_DIR (default ~/.cache/sloper, root's through
# sudo), as for tools/test-debian.sh.
set -eu
cd "$(dirname "$0")/.."
. tools/releases.sh
[ $# -eq 0 ] || { echo "usage: $0" >&2; exit 2; }

if [ "$this_release" != "$web_release" ]; then
  . tools/lib.sh
  echo "web-page: the page is Debian $web_release's build: building it in the $web_release root" >&2
  in_web_root() {
    # Passed on through sudo, empty when unset (which it then counts as).
    as_root env SLOPER_CACHE_DIR="${SLOPER_CACHE_DIR:-}" tools/test-debian.sh "$web_release" "$@"
  }
  in_web_root prepare web >&2
  inside=$(in_web_root shell tools/web-page.sh)
  case $inside in
    /root/sloper/build/web/web/sloper-*.html) ;;
    *) echo "web-page: the $web_release root named no page but: $inside" >&2; exit 1 ;;
  esac
  file=$PWD/build/web/web/${inside##*/}
  mkdir -p build/web/web
  in_web_root shell cat "$inside" >"$file.part" || { rm -f "$file.part"; exit 1; }
  mv "$file.part" "$file"
  echo "$file"
  exit 0
fi

tools/install-deps.sh web >&2
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)" --target web_page >/dev/null
# The one of this version, not those of others built in this folder before.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/web/CMakeCache.txt)
ls -1 "$PWD/build/web/web/sloper-$version.html"

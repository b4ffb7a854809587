#!/bin/sh
# The web page's figures (bench/web_bench.mjs): its size, open to ready
# beside the same page without its module, one Calculate; in headless
# Chromium, on the release that builds the page (tools/releases.sh; run it
# in that release's root on another: tools/test-debian.sh trixie shell
# bench/run_web_bench.sh). The page and the npm packages of its tests come
# from the web build (tools/web-page.sh, then `ctest --preset web -R
# web.node_packages`).
#   bench/run_web_bench.sh [PAIRS]     (default 60 pairs)
set -eu
cd "$(dirname "$0")/.."
page=$(tools/web-page.sh)
npm=$PWD/build/web/web/tests/npm
[ -d "$npm/node_modules/puppeteer-core" ] || ctest --test-dir build/web -R web.node_packages >/dev/null
node bench/web_bench.mjs "$npm" /usr/bin/chromium "$page" "${1:-60}"

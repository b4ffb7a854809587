#!/bin/sh
# Installs what is missing, builds everything and runs every test, on this
# machine's Debian release and, in a root made with mmdebstrap, on the other
# supported release (tools/releases.sh, tools/test-debian.sh). The stages:
#   dev      the development build and its tests;
#   coverage the same tests built with gcc's --coverage: the share of the
#            product's lines and branches they take, against floors;
#   asan     the same suite under Address and UndefinedBehavior sanitizers;
#   fuzz     the fuzz targets, a short run of each on its kept corpus;
#   windows  both programs built for Windows under Wine, with the download
#            and the installer;
#   cross    the builds for other processors under qemu-user;
#   package  the Debian packages, built twice and checked;
#   web      the web page: the two libraries built with emscripten, their
#            tests under Node against the development build, the page in
#            Chromium and Firefox ESR, and heard with Orca.
# Which stages run on which release is tools/releases.sh's table: every
# stage on the primary release, the development tests and the packages on
# the older one. SLOPER_STAGES="dev fuzz" (say) runs only those of this
# release, and no other release.
set -eu
cd "$(dirname "$0")/.."
. tools/releases.sh
jobs=$(nproc)
# Every test that the machine can run, runs: a test left out only for want
# of a tool (sloper_tests_left_out's MISSING) stops the configuration.
export SLOPER_REQUIRE_ALL_TESTS=1

# The other supported release, whose root is made or brought up to date in
# the background (mostly downloads), once this machine's own packages are
# in, while this release's stages build; its
# own stages run after them. Not from inside a root, and not on a release
# that is not supported (testing, run with tools/test-debian.sh).
other=""
if [ -z "${SLOPER_IN_ROOT:-}${SLOPER_STAGES:-}" ]; then
  case " $supported_releases " in
    *" $this_release "*)
      for r in $supported_releases; do [ "$r" = "$this_release" ] || other="$other $r"; done ;;
    *) echo "test: $this_release is not a supported release ($supported_releases): its own stages only" ;;
  esac
fi
tools/install-deps.sh all

# A process named orca beside the run, as a user's own screen reader is
# beside it on a desktop: the rows with Orca, here and in the roots, must
# leave it alone (window/testkit/screen_reader.py); checked at the end.
bystander=""
if [ -z "${SLOPER_IN_ROOT:-}" ]; then
  mkdir -p build
  cp /bin/sleep build/orca
  build/orca infinity &
  bystander=$!
fi
end_bystander() { [ -z "$bystander" ] || kill "$bystander" 2>/dev/null || true; }
trap end_bystander EXIT

prepare_pid=""
if [ -n "$other" ]; then
  mkdir -p build
  (for r in $other; do tools/test-debian.sh "$r" prepare || exit 1; done) >build/prepare-roots.log 2>&1 &
  prepare_pid=$!
  trap '[ -z "$prepare_pid" ] || wait "$prepare_pid" 2>/dev/null || true; end_bystander' EXIT
fi

# SLOPER_STAGES runs some of them only, for a developer's quicker look.
stages=${SLOPER_STAGES:-$(release_stages "$this_release")}
echo "=== Debian $this_release: $stages"

# configure ARGUMENT...: cmake with them; once more from scratch where a
# build folder of an earlier run was made otherwise (another generator).
configure() {
  cmake "$@" || { echo "test: configuring once more from scratch"; cmake --fresh "$@"; }
}

# preset_stage PRESET [CONFIGURE_ARGUMENT...]: configures, builds and
# tests the preset's build, with this machine's jobs.
preset_stage() {
  preset=$1
  shift
  configure --preset "$preset" "$@"
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
}

stage_dev() {
  generator=$(release_dev_generator "$this_release")
  preset_stage dev ${generator:+-G "$generator"}
}

stage_coverage() { tools/coverage.sh; }

stage_asan() { preset_stage asan; }

# clang and libFuzzer.
stage_fuzz() { preset_stage fuzz; }

# Cross-built with MinGW-w64 against Qt built from Debian's source (cached
# outside the tree; the first run builds it): the tests under Wine, the
# console's piped dialogue byte for byte against the dev build's, the
# download and the installer.
stage_windows() {
  SLOPER_WINDOWS_QT=$(tools/qt-windows.sh)
  export SLOPER_WINDOWS_QT
  preset_stage windows-qt -DSLOPER_HOST_CONSOLE="$PWD/build/dev/console/sloperconsole"
}

# Unit tests under qemu-user; results and piped dialogue byte for byte
# against this machine's.
stage_cross() { tools/test-cross.sh; }

# Debian's checks and reproducibility.
stage_package() { packaging/tests/check_packages.sh; }

# The page's build with emscripten; its module is compared with the
# development build's texts (built here when the dev stage did not run).
stage_web() {
  generator=$(release_dev_generator "$this_release")
  configure --preset dev ${generator:+-G "$generator"} >/dev/null
  cmake --build --preset dev -j"$jobs" --target sloperweb_native_texts
  preset_stage web -DSLOPER_HOST_WEB_TEXTS="$PWD/build/dev/web/tests/sloperweb_native_texts"
}

for stage in $stages; do
  echo "=== Debian $this_release: $stage"
  started=$(date +%s)
  "stage_$stage"
  echo "=== Debian $this_release: $stage passed in $(($(date +%s) - started)) s"
done

if [ -n "$other" ]; then
  status=0
  wait "$prepare_pid" || status=$?
  prepare_pid=""
  cat build/prepare-roots.log
  [ "$status" -eq 0 ] || { echo "test: the root of$other could not be prepared" >&2; exit 1; }
  for r in $other; do
    echo "=== Debian $r, in its root: $(release_stages "$r")"
    tools/test-debian.sh "$r" run
    # The root's /dev is its own: a device node removed there is still
    # this machine's.
    tools/test-debian.sh "$r" shell sh -c 'rm /dev/null && ! test -e /dev/null'
    [ -c /dev/null ] || { echo "test: /dev/null removed in the $r root is gone from this machine" >&2; exit 1; }
  done
fi
# The README's command for the Windows download, as a user of this machine
# runs it (not in a root), once the windows stage has run: here, or in the
# Windows release's root on another release.
windows_built=""
if [ -z "${SLOPER_IN_ROOT:-}" ] && [ "$this_release" = "$windows_release" ]; then
  case " $stages " in *" windows "*) windows_built=yes ;; esac
fi
case " $other " in *" $windows_release "*) windows_built=yes ;; esac
if [ -n "$windows_built" ]; then
  echo "=== Debian $this_release: the Windows download by its command"
  packaging/tests/check_windows_zip_command.sh
fi
# The same for the web page's command.
web_built=""
if [ -z "${SLOPER_IN_ROOT:-}" ] && [ "$this_release" = "$web_release" ]; then
  case " $stages " in *" web "*) web_built=yes ;; esac
fi
case " $other " in *" $web_release "*) web_built=yes ;; esac
if [ -n "$web_built" ]; then
  echo "=== Debian $this_release: the web page by its command"
  packaging/tests/check_web_page_command.sh
fi
if [ -n "$bystander" ]; then
  # Alive, not a zombie that no one has waited for yet.
  case $(sed -n 's/^.*) \(.\).*/\1/p' "/proc/$bystander/stat" 2>/dev/null) in
    "" | Z) echo "test: a process named orca beside the tests was killed while they ran" >&2; exit 1 ;;
  esac
fi
echo "=== Passed: Debian $this_release${other:+, and$other in a root}"

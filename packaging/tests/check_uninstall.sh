#!/bin/sh
# Installs a build into a scratch directory, then removes it again with the
# uninstall script: every file the manifest lists must be gone, and a file
# that is not the build's must stay. The build directory's own manifest is
# put back afterwards.
#   check_uninstall.sh CMAKE BUILD_DIR UNINSTALL_SCRIPT
set -eu
. "$(dirname "$0")/../../tools/lib.sh"
check_arguments "CMAKE BUILD_DIR UNINSTALL_SCRIPT" "$@"
cmake=$1
build=$2
script=$3
manifest=$build/install_manifest.txt
restore() {
  if [ -f "$work/saved-manifest" ]; then cp "$work/saved-manifest" "$manifest"; else rm -f "$manifest"; fi
}
at_exit=restore
work_folder
[ -f "$manifest" ] && cp "$manifest" "$work/saved-manifest"

# DESTDIR is not part of the manifest; the uninstall is given it the same way.
DESTDIR=$work/root "$cmake" --install "$build" --prefix /opt/sloper >"$work/install.log"
[ -s "$manifest" ] || { echo "FAIL: no manifest" >&2; exit 1; }
[ -x "$work/root/opt/sloper/bin/sloperconsole" ] || { echo "FAIL: sloperconsole not installed" >&2; exit 1; }
touch "$work/root/opt/sloper/bin/not-ours"

DESTDIR=$work/root "$cmake" -DMANIFEST="$manifest" -P "$script" >"$work/uninstall.log"
left=$(find "$work/root" -type f -o -type l)
if [ "$left" != "$work/root/opt/sloper/bin/not-ours" ]; then
  echo "FAIL: after the uninstall the tree holds:" >&2
  echo "$left" >&2
  exit 1
fi
echo "uninstall removed $(wc -l <"$manifest") files"

#!/bin/sh
# The README's commands for the Windows download, `tools/windows-zip.sh`
# and `tools/windows-zip.sh msi`, run as a user would, right after the test
# command's windows stage: here on the Windows release (tools/releases.sh),
# in that release's root on any other. Each prints one line, the path of
# build/windows-qt/sloper-<version>-windows-x86_64.<zip|msi> in this tree,
# and that file is the stage's own, byte for byte; in the zip, every Qt
# DLL's version resource and licenses/Qt/BUILT-FROM.txt name the Qt of the
# Windows release's machine (Qt 6.8.2 from Debian 13's qt6-base, where
# Debian 12's own is 6.4.2). The stage's build folder and Qt serve the
# commands, so they build nothing anew.
#
# On the Windows release itself the commands build here, as the stage did:
# the check is of that alone. The path through the root is checked on the
# other release, where the test command runs the windows stage in that root;
# from a Debian 13 machine it would take a Debian 13 root inside the Debian
# 12 one, and Qt built there from nothing.
#   packaging/tests/check_windows_zip_command.sh   (as tools/test.sh runs it)
set -u
cd "$(dirname "$0")/../.." || exit 1
. tools/lib.sh
. tools/releases.sh
check_arguments "" "$@"

# at_stage COMMAND: the shell command COMMAND in the tree where the windows
# stage ran.
if [ "$this_release" = "$windows_release" ]; then
  at_stage() { sh -c "$1"; }
else
  at_stage() { tools/test-debian.sh "$windows_release" shell sh -c "$1"; }
fi

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
version=${version%-*}
qt_package=$(at_stage 'dpkg-query -W -f "\${source:Version}" "qt6-base-dev:$(dpkg --print-architecture)"') ||
  { echo "FAIL: no qt6-base-dev on Debian $windows_release" >&2; exit 1; }
# 6.8.2+dfsg-9 is Qt 6.8.2.
qt=${qt_package#*:}
qt=${qt%%[+~-]*}

for kind in zip msi; do
  name=sloper-$version-windows-x86_64.$kind
  stage=$(at_stage "sha256sum <build/windows-qt/$name") ||
    { problem "the windows stage made no build/windows-qt/$name"; continue; }
  if ! printed=$(tools/windows-zip.sh $kind); then
    problem "tools/windows-zip.sh $kind failed"
  elif [ "$printed" != "$PWD/build/windows-qt/$name" ]; then
    problem "tools/windows-zip.sh $kind printed '$printed', not $PWD/build/windows-qt/$name"
  elif [ "$(sha256sum <"$printed")" != "$stage" ]; then
    problem "$printed is not the windows stage's $name"
  else
    echo "tools/windows-zip.sh $kind: $printed, the windows stage's, byte for byte"
  fi
done

# The zip's Qt: the fixed version information (VS_FIXEDFILEINFO, found by
# its signature 0xFEEF04BD) of each Qt DLL and plug-in, and the first line
# of BUILT-FROM.txt.
zip=$PWD/build/windows-qt/sloper-$version-windows-x86_64.zip
[ ! -f "$zip" ] || python3 - "$zip" "$qt" "$qt_package" <<'EOF' || fail=1
import struct, sys, zipfile
zip_path, qt, package = sys.argv[1:]
wrong = []
dlls = []
built_from = False
with zipfile.ZipFile(zip_path) as z:
    for name in z.namelist():
        place = name.split("/", 1)[1]
        if place == "licenses/Qt/BUILT-FROM.txt":
            built_from = True
            first = z.read(name).decode().splitlines()[0]
            if first != "qtbase built from Debian's source package qt6-base " + package:
                wrong.append(f"{place}: {first}")
        elif place.startswith(("Qt6", "platforms/", "styles/")) and place.endswith(".dll"):
            data = z.read(name)
            at = data.find(struct.pack("<I", 0xFEEF04BD))
            if at < 0:
                wrong.append(f"{place}: no version information")
                continue
            ms, ls = struct.unpack_from("<II", data, at + 8)
            found = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}"
            dlls.append(place)
            if found != qt:
                wrong.append(f"{place}: Qt {found}")
if "Qt6Core.dll" not in dlls or not built_from:
    wrong.append("no Qt6Core.dll or no licenses/Qt/BUILT-FROM.txt")
for line in wrong:
    print(f"FAIL: the zip's Qt is not Qt {qt} (qt6-base {package}): {line}", file=sys.stderr)
if not wrong:
    print(f"its Qt: {' '.join(sorted(dlls))}, Qt {qt}, built from qt6-base {package}")
sys.exit(1 if wrong else 0)
EOF
exit $fail

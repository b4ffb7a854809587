#!/bin/sh
# Installs the Windows installer under Wine, in a new and empty Wine prefix
# set to Windows 10, on a virtual X display of its own, the way a user's
# double-click would (msiexec /i, quiet): both programs under Program
# Files\sloper, the Start-menu entry, the entry among installed programs
# with the version. Then starts the installed window program and uses it,
# uninstalls (msiexec /x, quiet) and checks that nothing of it remains.
# First, in new prefixes set to Windows 7 and 8.1, the installer must
# refuse, saying that Windows 10 is needed, and install nothing.
# NAME is the Start-menu entry's name; DRIVER, the end-to-end table's
# driver, uses the window program as its row sloperwin.windows.program_96dpi.
#   check_windows_msi.sh MSI WINE WINESERVER DRIVER NAME
set -u
. "$(dirname "$0")/../../tools/lib.sh"
check_arguments "MSI WINE WINESERVER DRIVER NAME" "$@"
msi=$1
wine=$2
server=$3
driver=$4
name=$5
at_exit='for p in "$work"/*prefix*; do WINEPREFIX="$p" "$server" -k 2>/dev/null; done'
work_folder
. "$(dirname "$0")/../../cmake/wine-env.sh"
export WINEPREFIX="$work/prefix"
prefix_maker=$(dirname "$0")/../../cmake/wine-prefix.sh
version=$(basename "$msi" .msi | sed 's/^sloper-//; s/-windows-.*//')

# Inside the virtual display: the steps, stopping at the first that fails.
cat >"$work/steps.sh" <<'STEPS'
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
programs="$WINEPREFIX/drive_c/Program Files/sloper"
# The Start-menu entry, in the menu of all users or of this one.
entry() { find "$WINEPREFIX/drive_c" -path "*Start Menu/Programs/$name.lnk" | head -n 1; }
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
installed() { "$wine" reg query "$uninstall" /s 2>/dev/null | tr -d '\r' | grep -c "sloper $version"; }

sh "$prefix_maker" "$WINEPREFIX" "$wine" "$server" win10 || fail "no prefix for Windows 10"

# An older Windows (a copy of that prefix set to Windows 7 or 8.1): the
# installer says why and installs nothing.
msiinfo export "$msi" LaunchCondition | tr -d '\r' | grep -q 'sloper needs Windows 10 or later\.' ||
  fail "the installer has no launch condition saying that Windows 10 is needed"
for old in win7 win81; do
  cp -a "$WINEPREFIX" "$work/$old-prefix"
  (
    export WINEPREFIX="$work/$old-prefix"
    "$wine" winecfg -v "$old" </dev/null >/dev/null 2>&1 || fail "winecfg -v $old"
    "$wine" msiexec /i "Z:$msi" /qn && fail "installed on $old"
    "$server" -w
    [ ! -e "$WINEPREFIX/drive_c/Program Files/sloper" ] || fail "files installed on $old"
    [ "$(installed)" -eq 0 ] || fail "among installed programs on $old"
    echo "refused on $old (Windows build $("$wine" reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' \
      /v CurrentBuildNumber 2>/dev/null | tr -d '\r' | awk '/CurrentBuildNumber/ {print $3}')), nothing installed"
    "$server" -k
  ) || exit 1
done

"$wine" msiexec /i "Z:$msi" /qn || fail "msiexec /i ended with $?"
"$server" -w
for f in sloperwin.exe sloperconsole.exe Qt6Core.dll platforms/qwindows.dll LICENSE.txt README.txt \
         licenses/Qt/LGPL-3.0-only.txt; do
  [ -f "$programs/$f" ] || fail "not installed: Program Files\\sloper\\$f"
done
[ -n "$(entry)" ] || fail "no Start-menu entry"
[ "$(installed)" -ge 1 ] || fail "no installed program named sloper $version"
"$wine" reg query "$uninstall" /s 2>/dev/null | tr -d '\r' | grep -q "DisplayVersion.*$version" ||
  fail "the installed program does not give its version $version"
echo "installed: Program Files\\sloper, the Start-menu entry, sloper $version among installed programs"

# The installed program, from its own folder.
LC_ALL=en_US.UTF-8 python3 "$driver" --shot "$shot" sloperwin.windows.program_96dpi "$wine" "$programs/sloperwin.exe" ||
  fail "the installed window program"
printf '7050\n' | timeout 60 "$wine" "$programs/sloperconsole.exe" 2>/dev/null | iconv -f cp1251 -t utf-8 | grep -q '40.49' ||
  fail "the installed console program did not answer 7050 with 40.49"

"$wine" msiexec /x "Z:$msi" /qn || fail "msiexec /x ended with $?"
"$server" -w
[ ! -e "$programs" ] || fail "left after uninstalling: $(cd "$programs" && find . | head)"
[ -z "$(entry)" ] || fail "the Start-menu entry is left after uninstalling: $(entry)"
[ "$(installed)" -eq 0 ] || fail "still among installed programs after uninstalling"
"$wine" reg query 'HKLM\Software\sloper' >/dev/null 2>&1 && fail "HKLM\\Software\\sloper is left"
echo "uninstalled: nothing of it remains"
STEPS
msi=$msi wine=$wine server=$server version=$version driver=$driver name=$name work=$work prefix_maker=$prefix_maker \
  shot="$(dirname "$msi")/sloperwin-installed.png" \
  python3 "$(dirname "$0")/../../window/testkit/on_display.py" sh "$work/steps.sh"

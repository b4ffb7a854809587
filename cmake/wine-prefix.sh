#!/bin/sh
# Makes a new Wine prefix as the project's runs want it: Wine's own set-up,
# the Windows version asked for, and Wine's Tahoma (Debian's fonts-wine)
# among the prefix's Windows fonts. Wine does not offer the faces of its own
# folder to Windows programs by itself, and the window program then finds
# none of the faces it asks for (Segoe UI, Tahoma, ...) and Qt draws every
# text in whatever face comes first, a serif one here; on Windows, Segoe UI
# is always there. Client-area animations are off, below.
#   wine-prefix.sh PREFIX WINE WINESERVER [VERSION]
# VERSION as winecfg -v takes it (win10, win81, win7); Wine's own default
# when not given. Ends with status 1 when a step fails or Tahoma is missing.
# A finished prefix holds sloper-prefix.txt, "windows=VERSION" (empty for
# Wine's default), "fonts=tahoma" and "animations=off", so that a build can
# tell a prefix of its own settings.
set -u
prefix=$1
wine=$2
server=$3
version=${4:-}
fonts=${SLOPER_WINE_FONTS:-/usr/share/wine/fonts}
. "$(dirname "$0")/wine-env.sh"
export WINEPREFIX="$prefix"

for face in tahoma tahomabd; do
  [ -f "$fonts/$face.ttf" ] || { echo "wine-prefix.sh: no $fonts/$face.ttf (fonts-wine)" >&2; exit 1; }
done
"$wine" wineboot --init </dev/null >/dev/null 2>&1 || { echo "wine-prefix.sh: wineboot failed" >&2; exit 1; }
"$server" -w
if [ -n "$version" ]; then
  "$wine" winecfg -v "$version" </dev/null >/dev/null 2>&1 || { echo "wine-prefix.sh: winecfg -v $version failed" >&2; exit 1; }
  "$server" -w
fi
mkdir -p "$prefix/drive_c/windows/Fonts"
cp "$fonts/tahoma.ttf" "$fonts/tahomabd.ttf" "$prefix/drive_c/windows/Fonts/" || exit 1
# Registered as Windows registers its fonts: DirectWrite, which Qt 6.8
# reads the faces through, offers only the registered ones.
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
"$wine" reg add "$key" /v "Tahoma (TrueType)" /t REG_SZ /d tahoma.ttf /f </dev/null >/dev/null 2>&1 &&
  "$wine" reg add "$key" /v "Tahoma Bold (TrueType)" /t REG_SZ /d tahomabd.ttf /f </dev/null >/dev/null 2>&1 ||
  { echo "wine-prefix.sh: the fonts could not be registered" >&2; exit 1; }
"$server" -w
# Client-area animations off (SPI_GETCLIENTAREAANIMATION: bit 0x02 of the
# fifth byte of UserPreferencesMask, on as Wine 10 makes a prefix; see its
# dlls/win32u/sysparams.c), against a fault of Wine's: its theme draws the
# entry field's border with edges of alpha 0, and Qt's Windows style, which
# plays a hover transition while these animations are on, composes the
# transition's frames where alpha counts. Under load the field can keep
# such a frame, its border drawn as its corners only, and a screen compared
# with the window as painted differs (window/win32/wine-entry-frame/ shows
# it with nothing of the project's). The mask's other bits stay as they are.
desktop='HKCU\Control Panel\Desktop'
mask() {
  "$wine" reg query "$desktop" /v UserPreferencesMask </dev/null 2>/dev/null | tr -d '\r' |
    sed -n 's/^[[:space:]]*UserPreferencesMask[[:space:]]*REG_BINARY[[:space:]]*\([0-9A-Fa-f]\{16\}\)$/\1/p' |
    tr a-f A-F
}
was=$(mask)
[ -n "$was" ] || { echo "wine-prefix.sh: no UserPreferencesMask of 8 bytes in $desktop" >&2; exit 1; }
fifth=$(printf '%s' "$was" | cut -c9-10)
off=$(printf '%s' "$was" | cut -c1-8)$(printf '%02X' $((0x$fifth & ~0x02)))$(printf '%s' "$was" | cut -c11-)
"$wine" reg add "$desktop" /v UserPreferencesMask /t REG_BINARY /d "$off" /f </dev/null >/dev/null 2>&1 &&
  "$server" -w && [ "$(mask)" = "$off" ] ||
  { echo "wine-prefix.sh: the client-area animations could not be turned off" >&2; exit 1; }
# Ended, as after every step: a program started next on a display must
# start its own server and desktop, not find those of a step without one.
"$server" -w
printf 'windows=%s\nfonts=tahoma\nanimations=off\n' "$version" >"$prefix/sloper-prefix.txt"

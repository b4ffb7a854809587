#!/bin/sh
# Runs a command inside a headless Wayland compositor (weston's headless
# back end) with WAYLAND_DISPLAY set, and with DISPLAY set to its XWayland
# server when asked; passes the command's exit status on.
#   run_in_weston.sh [--scale=N] [--xwayland] -- command [arguments]
set -eu
scale=1
xwayland=
while [ $# -gt 0 ]; do
  case $1 in
    --scale=*) scale=${1#--scale=} ;;
    --xwayland) xwayland=--xwayland ;;
    --) shift; break ;;
    *) echo "run_in_weston.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

# weston's XWayland listens in /tmp/.X11-unix, which it does not make itself:
# on a machine where no X server has run yet there is none.
if [ -n "$xwayland" ] && [ ! -d /tmp/.X11-unix ]; then
  mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
socket=wayland-sloper
log=$runtime/weston.log
weston --backend=headless-backend.so --socket="$socket" --width=1280 --height=1024 \
  --scale="$scale" --idle-time=0 --log="$log" $xwayland &
compositor=$!
trap 'kill "$compositor" 2>/dev/null || true; wait "$compositor" 2>/dev/null || true; rm -rf "$runtime"' EXIT

waited=0
until [ -S "$runtime/$socket" ]; do
  if [ "$waited" -ge 100 ] || ! kill -0 "$compositor" 2>/dev/null; then
    echo "weston did not start:" >&2; cat "$log" >&2; exit 1
  fi
  sleep 0.1; waited=$((waited + 1))
done
export WAYLAND_DISPLAY=$socket
unset DISPLAY

if [ -n "$xwayland" ]; then
  # weston names the X display it listens on in its log.
  waited=0
  until display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | tail -n 1) &&
        [ -n "$display" ]; do
    if [ "$waited" -ge 100 ]; then echo "XWayland did not start:" >&2; cat "$log" >&2; exit 1; fi
    sleep 0.1; waited=$((waited + 1))
  done
  export DISPLAY=$display
fi

status=0
"$@" || status=$?
[ "$status" -eq 0 ] || { echo "weston's log:" >&2; cat "$log" >&2; }
exit "$status"

#!/usr/bin/env bash
# The editor in a real LV2 host: jalv.gtk3 runs the built bundle, found by its URI in a
# temporary LV2_PATH and HOME, on a private JACK server with the dummy driver. The plug-in's own
# X window must appear inside jalv's window at the editor's fixed 325 x 454 and be drawn.
# Needs an X server with a window manager (tests/support/run-in-x).
# Usage: jalv-editor.sh path/to/PondrelTX5148.lv2 plug-in-uri
# With PONDREL_EDITOR_SNAPSHOTS set, the window's picture is kept as out/jalv-editor.png.
set -euo pipefail

bundle=${1:?usage: $0 path/to/PondrelTX5148.lv2 plug-in-uri}
uri=${2:?usage: $0 path/to/PondrelTX5148.lv2 plug-in-uri}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)

fail() { echo "FAIL: $*"; exit 1; }

[ -n "${DISPLAY:-}" ] || fail "no X display (run through tests/support/run-in-x)"

work=$(mktemp -d /tmp/pondrel-jalv-XXXXXX)
# A fixed name: JACK keeps a machine-wide table of eight servers, and frees the entry of one that
# was killed only when a server of the same name starts again.
export JACK_DEFAULT_SERVER="pondrel-jalv-editor"
jack_pid="" jalv_pid=""
stop() { # pid: ends a process this script started and waits for it, at most 5 seconds
  local pid=$1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  stop "$jalv_pid"
  stop "$jack_pid"
  # JACK leaves the semaphores of clients that did not say goodbye; these are this server's own.
  rm -f /dev/shm/jack_sem.*_"$JACK_DEFAULT_SERVER"_* 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
export LV2_PATH="$work/lv2"
mkdir -p "$HOME/Documents" "$LV2_PATH"
ln -s "$bundle" "$LV2_PATH/"

# A JACK server of the test's own, so that no other server on the machine is used or disturbed.
jackd --no-realtime -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
jack_pid=$!
jack_wait -w -t 20 >/dev/null 2>&1 || { cat "$work/jackd.log"; fail "the JACK server did not start"; }

jalv.gtk3 "$uri" >"$work/jalv.log" 2>&1 &
jalv_pid=$!

# jalv names its window after the plug-in. The plug-in's editor is an X window that the plug-in
# makes on a connection of its own, so its id lies outside the range of jalv's windows.
client_of() { echo $(($1 & ~0x1fffff)); }
editor=""
for _ in $(seq 1 200); do
  kill -0 "$jalv_pid" 2>/dev/null || { cat "$work/jalv.log"; fail "jalv.gtk3 ended early"; }
  top=$(xdotool search --name '^Pondrel TX5148$' 2>/dev/null | head -n 1 || true)
  [ -n "$top" ] && top=$(printf '0x%x' "$top")
  if [ -n "$top" ]; then
    while read -r id size; do
      if [ "$size" = 325x454 ] && [ "$(client_of "$id")" != "$(client_of "$top")" ]; then editor=$id; fi
    done < <(xwininfo -tree -id "$top" | awk '$1 ~ /^0x/ { for (i = 2; i <= NF; ++i) if ($i ~ /^[0-9]+x[0-9]+\+/) { split ($i, s, "+"); print $1, s[1] } }')
  fi
  [ -n "$editor" ] && break
  sleep 0.1
done
if [ -z "$editor" ]; then
  cat "$work/jalv.log"
  xwininfo -root -tree | grep -v "has no name" || true
  fail "no 325 x 454 window of the plug-in's own appeared in jalv.gtk3"
fi
echo "ok:   the plug-in's editor $editor is 325 x 454 in jalv.gtk3's window $top"

# Give the editor time to draw, then look at it: a window left unpainted is one colour.
sleep 1.5
xwd -silent -id "$editor" >"$work/editor.xwd" || fail "could not take a picture of the editor"
picture="$work/editor.png"
if [ -n "${PONDREL_EDITOR_SNAPSHOTS:-}" ]; then
  mkdir -p "$source_dir/out"
  picture="$source_dir/out/jalv-editor.png"
fi
read -r width height colours < <(python3 "$here/window-picture.py" "$work/editor.xwd" "$picture") ||
  fail "could not read the editor's picture"
[ "$width" = 325 ] && [ "$height" = 454 ] || fail "the picture is $width x $height"
[ "$colours" -ge 64 ] || fail "the editor looks unpainted: $colours colours"
echo "ok:   the editor is drawn ($colours colours)"

# Quitting jalv from its window, as a user does, closes the editor and ends it cleanly.
xdotool windowactivate --sync "$top" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 100); do kill -0 "$jalv_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$jalv_pid" 2>/dev/null && fail "jalv.gtk3 did not quit"
status=0
wait "$jalv_pid" || status=$?
jalv_pid=""
[ "$status" = 0 ] || { cat "$work/jalv.log"; fail "jalv.gtk3 ended with status $status"; }
if grep -E "JUCE Assertion failure|Leaked objects detected" "$work/jalv.log"; then
  fail "the plug-in complained while jalv.gtk3 ran it"
fi
echo "ok:   jalv.gtk3 quit cleanly with the editor open"
echo "PONDREL-JALV-PASS"

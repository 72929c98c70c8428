#!/usr/bin/env bash
# In Ardour 7's own GUI (Debian's package) on a private X server with openbox: the built VST3 on a
# track, its editor opened from the mixer, and names typed into its save browser right after a
# click into the "file:" box, through tests/daw/ardour_gui_typing.py. Ardour runs on a private
# JACK server with the dummy driver.
# Usage: ardour-gui-typing.sh path/to/PondrelTX5148.vst3 [runs]
# Exits 0 on success, 77 (skipped) when Ardour, JACK or an X tool is missing, 1 on failure.
set -euo pipefail

bundle=${1:?usage: $0 path/to/PondrelTX5148.vst3 [runs]}
runs=${2:-6}
here=$(cd "$(dirname "$0")" && pwd)
scanner=/usr/lib/ardour7/ardour-vst3-scanner

for tool in ardour ardour7-lua jackd xdotool xwininfo xwd xev xvfb-run openbox python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (scripts/deps installs it); skipping"
    exit 77
  fi
done
if [ ! -x "$scanner" ]; then
  echo "Ardour's VST3 scanner is not installed; skipping"
  exit 77
fi

# The rest runs on a display of its own, with a window manager.
if [ -z "${PONDREL_IN_X:-}" ]; then
  exec "$here/../support/run-in-x" "$0" "$@"
fi

work=$(mktemp -d /tmp/pondrel-daw-gui-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # What a failed run left (Ardour's log, pictures of the screen) stays for a look.
  # JACK leaves the semaphores of clients that did not say goodbye; these are this server's own.
  rm -f /dev/shm/jack_sem.*_"${JACK_DEFAULT_SERVER:-none}"_* 2>/dev/null || true
  if [ -n "${keep:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Ardour reads its configuration, plug-in cache and ~/.vst3 from HOME: never the user's own.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" PONDREL_DAW_WORK="$work"
# A fixed name: JACK keeps a machine-wide table of eight servers, and frees the entry of one that
# was killed only when a server of the same name starts again.
export JACK_DEFAULT_SERVER="pondrel-ardour-gui"
mkdir -p "$HOME/.vst3" "$XDG_CONFIG_HOME/ardour7"
# One preset of the user's, as a musician who has saved before has.
presets="$HOME/Documents/Movara/Presets/PondrelTX5148"
mkdir -p "$presets"
cp "$here/../data/patch/default-preset.mtxp" "$presets/Warm.mtxp"
cp -r "$bundle" "$HOME/.vst3/"
# Ardour trusts a cache entry only when it is strictly newer than the plug-in, to the second.
find "$HOME/.vst3" -exec touch -d "1 minute ago" {} +
LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" "$HOME/.vst3/$(basename "$bundle")" >/dev/null

jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 >"$work/jack.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  if jack_lsp -s "$JACK_DEFAULT_SERVER" >/dev/null 2>&1; then break; fi
  sleep 0.1
done

export PONDREL_DAW_SESSION_DIR="$work/session"
if ! timeout 300 ardour7-lua "$here/ardour-gui-session.lua" 2>&1 | grep -q '^PONDREL-DAW-SESSION$'; then
  echo "could not make the session"
  echo "PONDREL-DAW-FAIL"
  exit 1
fi

# Ardour's first start asks for a scaling and an audio system: this start has been here before
# and takes the JACK server that runs.
touch "$XDG_CONFIG_HOME/ardour7/.a7"
cat >"$XDG_CONFIG_HOME/ardour7/config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="JACK" driver="" device="" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="2" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="" lru="1"/>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
XML

# No warning about locked memory at start (the limit is only lifted where it may be).
ulimit -l unlimited 2>/dev/null || true
ardour -n -a "$work/session/typing.ardour" >"$work/ardour.log" 2>&1 &
pids+=($!)

status=0
PYTHONDONTWRITEBYTECODE=1 timeout $((120 + runs * 30)) python3 "$here/ardour_gui_typing.py" "$runs" \
  "$presets" | tee "$work/result.log" || status=$?
if ! grep -q '^PONDREL-DAW-PASS$' "$work/result.log"; then
  echo "Ardour's log ends:"
  tail -n 20 "$work/ardour.log"
  echo "PONDREL-DAW-FAIL"
  keep=1
  exit 1
fi
exit $status

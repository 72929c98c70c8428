#!/usr/bin/env bash
# End to end in a real DAW: Ardour 7 (Debian's package) runs headless on its dummy backend with
# a built bundle installed in a temporary HOME, through tests/daw/ardour-roundtrip.lua.
# Usage: ardour-roundtrip.sh vst3 path/to/PondrelTX5148.vst3
#        ardour-roundtrip.sh lv2 path/to/PondrelTX5148.lv2
# Exits 0 on success, 77 (skipped) when Ardour is not installed, 1 on failure.
set -euo pipefail

format=${1:?usage: $0 vst3|lv2 path/to/bundle}
bundle=${2:?usage: $0 vst3|lv2 path/to/bundle}
here=$(cd "$(dirname "$0")" && pwd)
scanner=/usr/lib/ardour7/ardour-vst3-scanner

if ! command -v ardour7-lua >/dev/null 2>&1 || [ ! -x "$scanner" ]; then
  echo "Ardour 7 is not installed (apt-get install ardour); skipping"
  exit 77
fi

work=$(mktemp -d /tmp/pondrel-daw-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Ardour reads its configuration, plug-in cache, ~/.vst3 and ~/.lv2 from HOME: never the user's own.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$HOME/Documents"

case "$format" in
  vst3)
    mkdir -p "$HOME/.vst3"
    cp -r "$bundle" "$HOME/.vst3/"
    # Ardour trusts a cache entry only when it is strictly newer than the plug-in, to the second.
    find "$HOME/.vst3" -exec touch -d "1 minute ago" {} +
    # The scanner writes the cache that Ardour's plug-in list is built from.
    LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" "$HOME/.vst3/$(basename "$bundle")"
    ;;
  lv2)
    # Ardour reads LV2 bundles straight from LV2_PATH, with no scan: only the one under test.
    mkdir -p "$HOME/.lv2"
    cp -r "$bundle" "$HOME/.lv2/"
    export LV2_PATH="$HOME/.lv2"
    ;;
  *)
    echo "unknown format $format"
    exit 1
    ;;
esac

export PONDREL_DAW_SESSION_DIR="$work/session" PONDREL_DAW_FORMAT="$format"
output=$(timeout 300 ardour7-lua "$here/ardour-roundtrip.lua" 2>&1) || echo "ardour7-lua exited with $?"
echo "$output" | grep -v '^\[WARNING\]'

if [ "$(echo "$output" | grep -c '^PONDREL-DAW-PASS$')" = 1 ]; then
  exit 0
fi
exit 1

#!/usr/bin/env bash
# run.sh ARCH [FILE.wav]: registers the built DLL in this checkout's Wine prefix and plays audio through it with the
# editor open. Without a display it takes a picture instead.
set -euo pipefail
source "$(dirname "$0")/Setup/common.sh"

arch=${1:?usage: run.sh x86|x64 [FILE.wav]}
shift
build=$project_dir/build/$arch

if [ -n "${DISPLAY:-}" ]; then
    say "Opening the editor; close its window to stop"
    display=(--own-display)
    options=()
else
    say "There is no display: playing for a few seconds on a private one"
    display=()
    options=(--seconds 4 --screenshot "$project_dir/build/editor.png")
fi

# The sound library complains at length on a machine without a sound card.
"$setup_dir/with-wine.sh" "${display[@]}" "$arch" bash -c '
    wine regsvr32 /s "Z:${0//\//\\}\\Ambrel.dll" || { echo "error: could not register the DLL" >&2; exit 1; }
    wine "$0/testhost.exe" "$@" 2> >(grep -v "^ALSA lib" >&2)' "$build" "${options[@]}" "$@"

[ -n "${DISPLAY:-}" ] || say "Wrote build/editor.png"

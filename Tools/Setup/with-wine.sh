#!/usr/bin/env bash
# with-wine.sh [--own-display] ARCH COMMAND...: runs COMMAND with a `wine` of that width first on the PATH, in this
# checkout's own prefix and on a private display (or, with --own-display, on yours). Leaves no process behind.
set -euo pipefail
source "$(dirname "$0")/common.sh"

private_display=true
if [ "${1:-}" = --own-display ]; then
    private_display=false
    shift
fi
arch=${1:?usage: with-wine.sh [--own-display] x86|x64 COMMAND...}
shift
triplet "$arch" >/dev/null

state=$project_dir/build/wine-$arch
mkdir -p "$state"
export WINEPREFIX=$state/prefix WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} GST_REGISTRY=$state/gstreamer.bin
# Without its debugger, Wine ends a crashed program instead of waiting in a dialog.
export WINEDLLOVERRIDES='mscoree,mshtml=;winedbg.exe,winemenubuilder.exe=d'
if [ "$arch" = x86 ]; then
    PATH=$("$setup_dir/wine32.sh"):$PATH
    WINEARCH=win32
fi
server=/usr/lib/wine/wineserver64

# A prefix has one server and one desktop, so runs take turns.
exec 8>"$state/lock"
flock 8

stop_server() { "$server" -k 2>/dev/null && "$server" -w || true; }

clean_up() {
    stop_server
    [ -z "${display_server:-}" ] || { kill "$display_server" && wait "$display_server"; } 2>/dev/null || true
}
trap clean_up EXIT
trap 'exit 130' INT TERM

start_display() {
    local number
    rm -f "$state/display"
    mkfifo "$state/display"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$state/display" >"$state/xvfb.log" 2>&1 8>&- &
    display_server=$!
    read -r -t 60 number <"$state/display" || fail "Xvfb did not start (see $state/xvfb.log)"
    export DISPLAY=:$number
}

create_prefix() {
    say "Creating the $arch Wine prefix"
    rm -rf "$WINEPREFIX"
    timeout 600 wine wineboot --init >"$state/wineboot.log" 2>&1 8>&- ||
        fail "could not create the $arch Wine prefix (see $state/wineboot.log)"
    stop_server
    touch "$state/ready"
}

if $private_display; then start_display; fi
[ -e "$state/ready" ] || create_prefix

# One server for the whole run: starting it anew for each program is slow. It stays in the foreground, in this
# session: a server that makes itself a daemon begins a session of its own, and the kernel, which may share a
# processor out between sessions before it looks at the priorities within each, then gave steady.sh's loop on that
# processor as much of it as the server, so that the server, woken by a program that waited for its answer, waited up
# to some milliseconds for the loop's turn to end.
"$server" --persistent --foreground >/dev/null 2>&1 8>&- &
wine_server=$!
until "$server" -k0 2>/dev/null; do
    kill -0 "$wine_server" 2>/dev/null || fail "the Wine server did not start"
    sleep 0.01
done
# The private display has no window manager, for which Wine would wait two seconds at every window that closes.
if $private_display; then managed=N; else managed=Y; fi
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d $managed /f </dev/null >/dev/null 2>&1 8>&-

"$@" 8>&-

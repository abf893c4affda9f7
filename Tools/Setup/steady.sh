#!/usr/bin/env bash
# steady.sh COMMAND...: runs COMMAND, and every process that it starts, on one processor at the highest priority that
# this user may give. A benchmark timed so stays on one processor's caches, whichever processors the rest of the
# machine keeps busy, and the other programs yield that processor to it; Wine's server and the display, started
# inside, share it, so that their answers are not waits on another processor. BENCH_CPU names the processor (the
# last, by default).
set -euo pipefail
source "$(dirname "$0")/common.sh"

cpu=${BENCH_CPU:-$(($(nproc) - 1))}
command -v taskset >/dev/null || fail "taskset is missing (util-linux)"
command -v chrt >/dev/null || fail "chrt is missing (util-linux)"

# A loop that runs only when nothing else wants the processor keeps it from falling idle whenever the benchmark
# waits, as a frame waits for the timers: a processor that wakes from idle ran the next frame a third slower, and
# by more or less with how busy the rest of the machine was. It gives way at once only to the programs of its own
# session, where the kernel shares a processor out between sessions first: whatever the benchmark waits for has to stay
# in this session, as with-wine.sh keeps the Wine server.
taskset -c "$cpu" chrt --idle 0 bash -c 'while :; do :; done' &
awake=$!
trap 'kill "$awake" 2>/dev/null || true' EXIT

# As another user than root, nice says that it may not raise the priority and runs the command as it is.
taskset -c "$cpu" nice -n -20 "$@"

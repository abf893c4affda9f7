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
# As another user than root, nice says that it may not raise the priority and runs the command as it is.
exec taskset -c "$cpu" nice -n -20 "$@"

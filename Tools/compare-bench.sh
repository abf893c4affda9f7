#!/usr/bin/env bash
# compare-bench.sh COMMIT: builds the benchmark of COMMIT in a worktree of its own, build/baseline, and runs it and
# this checkout's built one in turns, four rounds each. Prints each figure that both print: the median of each, its
# spread between rounds (the largest over the smallest), this checkout's median divided by the baseline's, and whether
# that moved by more than either spread; then the figures that did so, each with its ratio and the spread it passed.
#
# The frame's split (the editor_frame_split_ms and editor_frame_widget_ms lines) comes from rounds of its own, after
# those: an older benchmark measures it in one process a run, after whatever ran before it there, so each of these
# rounds runs the split in one process of each build, in turns, the baseline's with its loads skipped
# (LOAD_BENCH_ONLY names no shape), which leaves nothing before it in that process; the whole rounds leave it out
# (BENCH_SKIP). BENCH_ROUNDS and BENCH_SPLIT_ROUNDS give other numbers of rounds (4 and 8 by default), fewer for a trial
# of the script; with no split rounds, the whole rounds give the split too.
set -euo pipefail
source "$(dirname "$0")/Setup/common.sh"

rounds=${BENCH_ROUNDS:-4}
split_rounds=${BENCH_SPLIT_ROUNDS:-8}
baseline=$project_dir/build/baseline
results=$project_dir/build/bench-results

# in_turns ROUND: the order of the two builds in that round. Each starts every other round, so that neither always
# meets the machine just after the other.
in_turns() {
    if [ $(($1 % 2)) = 1 ]; then echo baseline current; else echo current baseline; fi
}

# run_rounds BASELINE_BENCH CURRENT_BENCH: inside the Wine prefix.
run_rounds() {
    local round which
    for round in $(seq "$rounds"); do
        for which in $(in_turns "$round"); do
            say "Round $round of $rounds: the $which benchmark"
            if [ "$which" = baseline ]; then bench=$1; else bench=$2; fi
            BENCH_SKIP=$skipped wine "$bench" >"$results/$which-$round.txt"
        done
    done
    for round in $(seq "$split_rounds"); do
        for which in $(in_turns "$round"); do
            say "Round $round of $split_rounds of the frame's split: the $which benchmark"
            if [ "$which" = current ]; then
                wine "$2" --own-process frame_split
            elif $baseline_runs_split_alone; then
                wine "$1" --own-process frame_split
            else
                LOAD_BENCH_ONLY='#' wine "$1"
            fi | {
                # A benchmark older than the split prints none of it; its figures then come from the whole rounds.
                grep '^editor_frame_\(split\|widget\)_ms\.' || true
            } >"$results/split-$which-$round.txt"
        done
    done
}

if [ "${1:-}" = --rounds ]; then
    shift
    # A benchmark that runs each of its benchmarks in a process of its own can run the split alone.
    baseline_runs_split_alone=$(grep -q -- --own-process "$baseline/Tools/Bench/Benchmark.cpp" &&
        echo true || echo false)
    # The split's rounds give its figures; a benchmark that knows BENCH_SKIP leaves it out of the whole rounds.
    skipped=$([ "$split_rounds" -gt 0 ] && echo frame_split || true)
    run_rounds "$@"
    exit 0
fi

wanted=${1:?usage: compare-bench.sh COMMIT}
commit=$(git -C "$project_dir" rev-parse --verify --quiet "$wanted^{commit}") || fail "there is no commit '$wanted'"

# A worktree that was removed by hand leaves a note behind, which would refuse the same path.
git -C "$project_dir" worktree prune
if [ -e "$baseline/.git" ]; then
    git -C "$baseline" checkout --quiet --force --detach "$commit"
else
    rm -rf "$baseline"
    git -C "$project_dir" worktree add --quiet --force --detach "$baseline" "$commit"
fi

say "Building the benchmark of $(git -C "$baseline" log -1 --format='%h %s')"
make -C "$baseline" --no-print-directory configure-x64
cmake --build "$baseline/build/x64" --target bench

rm -rf "$results"
mkdir -p "$results"
"$setup_dir/steady.sh" "$setup_dir/with-wine.sh" x64 "$0" --rounds "$baseline/build/x64/bench.exe" "$project_dir/build/x64/bench.exe"

# In the order of this checkout's lines; a line that only one of them prints is left out. A figure of the split's
# rounds is taken from those.
shopt -s nullglob
awk -v rounds="$rounds" -v split_rounds="$split_rounds" '
    function median(values, count,    i, j, swap) {
        for (i = 2; i <= count; ++i)
            for (j = i; j > 1 && values[j - 1] > values[j]; --j) { swap = values[j]; values[j] = values[j - 1]; values[j - 1] = swap }
        return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
    }
    FNR == 1 {
        which = FILENAME ~ /\/(split-)?baseline-[0-9]+\.txt$/ ? "baseline" : "current"
        if (FILENAME ~ /\/split-[a-z]+-[0-9]+\.txt$/) which = "split " which
    }
    NF == 2 {
        key = which SUBSEP $1
        runs[key]++
        value[key, runs[key]] = $2 + 0  # a number, which compares as one
        if (which ~ /current$/ && !seen[$1]++) order[++names] = $1
    }
    END {
        printf "%-44s %10s %7s %10s %7s %7s  %s\n", "figure (median of " rounds ")", "baseline", "spread", "this", \
            "spread", "ratio", "moved"
        for (n = 1; n <= names; ++n) {
            name = order[n]
            sides = (("split baseline" SUBSEP name) in runs) && (("split current" SUBSEP name) in runs) ? "split " : ""
            if (!((sides "baseline" SUBSEP name) in runs)) continue
            if (sides != "") ++fromSplit
            for (w = 1; w <= 2; ++w) {
                which = w == 1 ? "baseline" : "current"
                count = runs[sides which, name]
                least = greatest = value[sides which SUBSEP name, 1]
                for (i = 1; i <= count; ++i) {
                    list[i] = value[sides which SUBSEP name, i]
                    if (list[i] < least) least = list[i]
                    if (list[i] > greatest) greatest = list[i]
                }
                middle[which] = median(list, count)
                spread[which] = least > 0 ? greatest / least : 0
            }
            ratio = middle["baseline"] != 0 ? middle["current"] / middle["baseline"] : 0
            widest = spread["baseline"] > spread["current"] ? spread["baseline"] : spread["current"]
            moved = ""
            if (ratio > 0 && widest > 0) {
                if (ratio > widest) moved = "up"
                else if (1 / ratio > widest) moved = "down"
            }
            printf "%-44s %10.2f %7s %10.2f %7s %7s  %s\n", name, middle["baseline"], \
                spread["baseline"] ? sprintf("%.3f", spread["baseline"]) : "-", middle["current"], \
                spread["current"] ? sprintf("%.3f", spread["current"]) : "-", ratio ? sprintf("%.3f", ratio) : "-", moved
            ++compared
            if (moved != "") movedNames[++movedCount] = sprintf("%s %s %.3f (spread %.3f)", name, moved, ratio, widest)
        }
        if (fromSplit)
            printf "\n%d lines of the frame\047s split are medians of %d rounds of it alone, one process of each in" \
                " turns.\n", fromSplit, split_rounds
        printf "\n%d of %d figures moved by more than the larger of their two spreads between rounds%s\n", movedCount, \
            compared, movedCount ? ":" : "."
        for (n = 1; n <= movedCount; ++n) printf "  %s\n", movedNames[n]
    }' "$results"/baseline-*.txt "$results"/split-*.txt "$results"/current-*.txt

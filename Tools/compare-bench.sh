#!/usr/bin/env bash
# compare-bench.sh COMMIT: builds the benchmark of COMMIT in a worktree of its own, build/baseline, and runs it and
# this checkout's built one in turns, four rounds each. Prints each figure that both print: the median of each, its
# spread between rounds (the largest over the smallest), this checkout's median divided by the baseline's, and whether
# that moved by more than either spread; then the figures that did so, each with its ratio and the spread it passed.
set -euo pipefail
source "$(dirname "$0")/Setup/common.sh"

rounds=4
baseline=$project_dir/build/baseline
results=$project_dir/build/bench-results

# run_rounds BASELINE_BENCH CURRENT_BENCH: inside the Wine prefix. Each starts every other round, so that neither
# always meets the machine just after the other.
run_rounds() {
    local round
    for round in $(seq "$rounds"); do
        if [ $((round % 2)) = 1 ]; then order=(baseline current); else order=(current baseline); fi
        for which in "${order[@]}"; do
            say "Round $round of $rounds: the $which benchmark"
            if [ "$which" = baseline ]; then bench=$1; else bench=$2; fi
            wine "$bench" >"$results/$which-$round.txt"
        done
    done
}

if [ "${1:-}" = --rounds ]; then
    shift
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

# In the order of this checkout's lines; a line that only one of them prints is left out.
awk -v rounds="$rounds" '
    function median(values, count,    i, j, swap) {
        for (i = 2; i <= count; ++i)
            for (j = i; j > 1 && values[j - 1] > values[j]; --j) { swap = values[j]; values[j] = values[j - 1]; values[j - 1] = swap }
        return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
    }
    FNR == 1 { which = FILENAME ~ /\/baseline-[0-9]+\.txt$/ ? "baseline" : "current" }
    NF == 2 {
        key = which SUBSEP $1
        runs[key]++
        value[key, runs[key]] = $2 + 0  # a number, which compares as one
        if (which == "current" && !seen[$1]++) order[++names] = $1
    }
    END {
        printf "%-44s %10s %7s %10s %7s %7s  %s\n", "figure (median of " rounds ")", "baseline", "spread", "this", \
            "spread", "ratio", "moved"
        for (n = 1; n <= names; ++n) {
            name = order[n]
            if (!(("baseline" SUBSEP name) in runs)) continue
            for (w = 1; w <= 2; ++w) {
                which = w == 1 ? "baseline" : "current"
                count = runs[which, name]
                least = greatest = value[which SUBSEP name, 1]
                for (i = 1; i <= count; ++i) {
                    list[i] = value[which SUBSEP name, i]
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
        printf "\n%d of %d figures moved by more than the larger of their two spreads between rounds%s\n", movedCount, \
            compared, movedCount ? ":" : "."
        for (n = 1; n <= movedCount; ++n) printf "  %s\n", movedNames[n]
    }' "$results"/baseline-*.txt "$results"/current-*.txt

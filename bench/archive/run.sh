#!/bin/sh
# Archive listing and tree filling. Usage: bench/archive/run.sh [BUILD_DIR]
# Builds (once, cached in BUILD_DIR/bench-data) archives of 100,000 and
# 10,000 entries spread like a client's, then prints, best of ROUNDS runs:
#   - raw StormLib enumeration against `vellum list` (both whole processes);
#     target: ratio <= 1.2;
#   - filling the main window's tree in directory and category style under
#     Xvfb, and appending as many plain items to a tree control; targets:
#     100k within 12x of 10k, and each style within 3x of the plain items.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
DATA="$BUILD/bench-data"
mkdir -p "$DATA"
"$BUILD/bin/bench_archive" build "$DATA/entries100k.MPQ" 100000 >/dev/null
"$BUILD/bin/bench_archive" build "$DATA/entries10k.MPQ" 10000 >/dev/null

best_of() {
    best=""
    i=0
    while [ "$i" -lt "$ROUNDS" ]; do
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1 || { echo "run.sh: failed: $*" >&2; exit 1; }
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
        i=$((i + 1))
    done
    printf '%.4f' "$best"
}

echo "== archive listing (100,000 entries, best of $ROUNDS)"
raw=$(best_of "$BUILD/bin/bench_archive" enumerate "$DATA/entries100k.MPQ")
list=$(best_of sh -c "'$BUILD/bin/vellum' list '$DATA/entries100k.MPQ' '*' > /dev/null")
printf 'raw enumeration   %ss\nvellum list       %ss\nratio             %.2f   (target <= 1.2)\n' "$raw" "$list" \
    "$(echo "$list / $raw" | bc -l)"
# The archive library's own open and enumeration, for reading the growth of
# the tree fills below: its hash table is fuller at 100k (0.76) than at 10k
# (0.61), so its lookups probe further.
inproc() {
    for r in $(seq "$ROUNDS"); do "$BUILD/bin/bench_archive" enumerate "$1"; done | sort -n | head -1 | cut -d' ' -f1
}
raw10=$(inproc "$DATA/entries10k.MPQ")
raw100=$(inproc "$DATA/entries100k.MPQ")
printf 'library open+enumeration in process: 10k %.4fs  100k %.4fs  growth %.1fx\n' "$raw10" "$raw100" \
    "$(echo "$raw100 / $raw10" | bc -l)"

if [ -x "$BUILD/bin/bench_gui" ]; then
    echo "== tree filling under Xvfb (best of $ROUNDS)"
    for n in 10k 100k; do
        for r in $(seq "$ROUNDS"); do
            xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/bin/bench_gui" tree "$DATA/entries$n.MPQ" 2>/dev/null
        done | awk -v n="$n" '{ if (!($1 in best) || $2 < best[$1]) best[$1] = $2 }
            END { for (k in best) printf "%s %s %.4f\n", n, k, best[k] }'
    done | sort > "$DATA/tree-times.txt"
    awk '{ t[$1 "_" $2] = $3 }
        END {
            for (i = 0; i < 2; i++) {
                s = i == 0 ? "tree_directory" : "tree_category"
                printf "%-15s 10k %.3fs  100k %.3fs  growth %.1fx (target <= 12)  vs plain items %.2fx (target <= 3)\n",
                    s, t["10k_" s], t["100k_" s], t["100k_" s] / t["10k_" s], t["100k_" s] / t["100k_tree_plain"]
            }
            printf "%-15s 10k %.3fs  100k %.3fs\n", "plain items", t["10k_tree_plain"], t["100k_tree_plain"]
        }' "$DATA/tree-times.txt"
fi

#!/bin/sh
# Table and dump speed and memory. Usage: bench/tables/run.sh [BUILD_DIR]
# (default: build). Needs bench_tables and vellum built, and xxd and hexdump.
#
# On a synthetic DBC of 50,000 records x 234 fields (integer, float and
# string columns, with its definition) it prints
#   - the walk into text: `vellum table Wide.dbc > /dev/null` (whole process);
#   - the walk into the grid store (what the grid page keeps), and
#     "Grid Save ..." of that grid; target: walk into the grid <= 2x the text walk;
#   - the peak memory of each; target: grid peak <= 3x the saved text;
# and on one 64 MiB file `vellum dump --file` against `xxd` and `hexdump -C`;
# target: at most 0.5x the faster of the two. On a grid store of 50,000 rows,
# sorting by an integer, a float and a text column against as many
# comparisons of the store's texts; target: every sort < 2x. Times are the
# best of ROUNDS.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-3}
BENCH="$BUILD/bin/bench_tables"
VELLUM="$BUILD/bin/vellum"
for tool in "$BENCH" "$VELLUM"; do
    [ -x "$tool" ] || { echo "run.sh: $tool is not built" >&2; exit 1; }
done
BENCH=$(cd "$(dirname "$BENCH")" && pwd)/bench_tables
VELLUM=$(cd "$(dirname "$VELLUM")" && pwd)/vellum
for tool in xxd hexdump; do
    command -v $tool >/dev/null || { echo "run.sh: $tool not found" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vellum-bench-tables-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$BENCH" make "$WORK" > "$WORK/make.txt"

value() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }

# Best wall time and the peak memory of that run, of ROUNDS runs: "SECONDS PEAK_KB".
best_of() {
    best=""
    peak=""
    i=0
    while [ "$i" -lt "$ROUNDS" ]; do
        "$BENCH" measure "$@" > "$WORK/m.txt"
        [ "$(value exit "$WORK/m.txt")" = 0 ] || { echo "run.sh: failed: $*" >&2; exit 1; }
        t=$(value seconds "$WORK/m.txt")
        if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then
            best=$t
            peak=$(value peak_kb "$WORK/m.txt")
        fi
        i=$((i + 1))
    done
    echo "$best $peak"
}

cd "$WORK"   # vellum table reads DBCFields.xml from the working directory
set -- $(best_of "$VELLUM" table Wide.dbc)
text_s=$1 text_kb=$2

grid_s=""
i=0
while [ "$i" -lt "$ROUNDS" ]; do
    "$BENCH" grid "$WORK" > "$WORK/g.txt"
    t=$(value walk_seconds "$WORK/g.txt")
    if [ -z "$grid_s" ] || awk "BEGIN { exit !($t < $grid_s) }"; then
        grid_s=$t
        cp "$WORK/g.txt" "$WORK/grid.txt.stats"
    fi
    i=$((i + 1))
done
save_s=$(value save_seconds "$WORK/grid.txt.stats")
grid_kb=$(value peak_kb "$WORK/grid.txt.stats")
walk_kb=$(value walk_peak_kb "$WORK/grid.txt.stats")
saved=$(value saved_bytes "$WORK/grid.txt.stats")

"$VELLUM" table Wide.dbc > "$WORK/text.txt"
cmp -s "$WORK/text.txt" "$WORK/grid.txt" || { echo "run.sh: vellum table and Grid Save differ" >&2; exit 1; }

set -- $(best_of "$VELLUM" dump --file big.bin)
dump_s=$1
set -- $(best_of xxd big.bin)
xxd_s=$1
set -- $(best_of hexdump -C big.bin)
hexdump_s=$1

"$BENCH" sort 50000 > "$WORK/sort.txt"
sort_ratio=$(value worst_ratio "$WORK/sort.txt")

status=0
check() { # label value target
    if awk "BEGIN { exit !($2 <= $3) }"; then verdict=ok; else verdict=MISSED; status=1; fi
    printf '%-44s %8.3f   target <= %-5s %s\n' "$1" "$2" "$3" "$verdict"
}

echo "Table: 50,000 records x 234 fields, saved text $saved bytes"
printf '  vellum table > /dev/null     %7.3f s   peak %7d KiB\n' "$text_s" "$text_kb"
printf '  walk into the grid store     %7.3f s   peak %7d KiB\n' "$grid_s" "$walk_kb"
printf '  Grid Save ... of that grid   %7.3f s   peak %7d KiB (whole process)\n' "$save_s" "$grid_kb"
echo "Dump of 64 MiB:"
printf '  vellum dump --file %7.3f s   xxd %7.3f s   hexdump -C %7.3f s\n' "$dump_s" "$xxd_s" "$hexdump_s"
echo "Sort of 50,000 rows (seconds; as many comparisons of the store's texts):"
awk '$1 == "column" { c = $2 } $1 == "sort_seconds" { s = $2 } $1 == "comparisons" { n = $2 }
     $1 == "compare_seconds" { printf "  %-8s %7.4f s   %d comparisons %7.4f s\n", c, s, n, $2 }' "$WORK/sort.txt"
echo "Ratios:"
check "grid walk / text walk" "$(awk "BEGIN { print $grid_s / $text_s }")" 2
check "grid peak memory / saved text" "$(awk "BEGIN { print $grid_kb * 1024 / $saved }")" 3
faster=$(awk "BEGIN { print ($xxd_s < $hexdump_s) ? $xxd_s : $hexdump_s }")
check "vellum dump / faster of xxd, hexdump -C" "$(awk "BEGIN { print $dump_s / $faster }")" 0.5
check "slowest sort / same comparisons of texts" "$sort_ratio" 2
exit $status

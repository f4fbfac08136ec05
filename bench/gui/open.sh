#!/bin/sh
# Opening a whole client in the window. Usage: bench/gui/open.sh [BUILD_DIR]
# Builds (once, cached in BUILD_DIR/bench-data) an archive of 1,000,000 entries
# and a data folder of ten archives holding 1,000,000 entries, then prints,
# best of ROUNDS runs, against `vellum list` of the same (each beyond an empty
# start: the window's before anything is open, the listing's of a one-entry
# archive):
#   - processor time (all threads) until the tree is shown; target <= 1.2x;
#   - peak memory; target <= 1.5x;
#   - the longest time the window did not answer during the open (the
#     scan runs on a thread; the tree's first level is made after it);
#   - a filter ("*.blp") applied to the scanned names against the whole
#     open and scan; target <= 0.3x.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-3}
DATA="$BUILD/bench-data"
BIN=$(cd "$BUILD/bin" && pwd)
[ -x "$BIN/bench_gui" ] || { echo "open.sh: $BIN/bench_gui is not built" >&2; exit 1; }
mkdir -p "$DATA"
"$BIN/bench_archive" build "$DATA/entries1m.MPQ" 1000000 >/dev/null
"$BIN/bench_archive" folder "$DATA/folder1m" 1000000 >/dev/null
"$BIN/bench_archive" build "$DATA/entries1.MPQ" 1 >/dev/null

ratio() { echo "$1 / $2" | bc -l; }
verdict() { if [ "$(echo "$1 <= $2" | bc -l)" = 1 ]; then echo ok; else echo OVER; fi; }
# Smallest value of column COL among lines of FILE starting with KEY.
least() { awk -v k="$2" -v c="$3" '$1 == k && (b == "" || $c < b) { b = $c } END { print b }' "$1"; }

runs="$DATA/runs-open.txt"
: > "$runs"
for r in $(seq "$ROUNDS"); do
    # "seconds peak_kb cpu_seconds"
    echo "list_empty $("$BIN/bench_archive" measure "$BIN/vellum" list "$DATA/entries1.MPQ" "*")" >> "$runs"
done
for what in entries1m.MPQ folder1m; do
    for r in $(seq "$ROUNDS"); do
        echo "list_$what $("$BIN/bench_archive" measure "$BIN/vellum" list "$DATA/$what" "*")" >> "$runs"
        xvfb-run -a -s "-screen 0 1280x1024x24" "$BIN/bench_gui" open "$DATA/$what" 2>/dev/null |
            sed "s/^/${what}_/" >> "$runs"
    done
done

list_cpu0=$(least "$runs" list_empty 4)
list_kb0=$(least "$runs" list_empty 3)
printf '%-16s %9s %9s %9s %9s %9s %9s\n' data list_cpu win_cpu ratio list_mb win_mb ratio
for what in entries1m.MPQ folder1m; do
    list_cpu=$(echo "$(least "$runs" "list_$what" 4) - $list_cpu0" | bc -l)
    list_kb=$(echo "$(least "$runs" "list_$what" 3) - $list_kb0" | bc -l)
    # open_empty CPU KB; open_shown CPU KB WALL PAUSE COUNT; open_filter SECONDS COUNT
    win_cpu=$(awk -v e="${what}_open_empty" -v s="${what}_open_shown" \
        '$1 == e { c0 = $2 } $1 == s { d = $2 - c0; if (b == "" || d < b) b = d } END { print b }' "$runs")
    win_kb=$(awk -v e="${what}_open_empty" -v s="${what}_open_shown" \
        '$1 == e { k0 = $3 } $1 == s { d = $3 - k0; if (b == "" || d < b) b = d } END { print b }' "$runs")
    wall=$(least "$runs" "${what}_open_shown" 4)
    pause=$(least "$runs" "${what}_open_shown" 5)
    filter=$(least "$runs" "${what}_open_filter" 2)
    rc=$(ratio "$win_cpu" "$list_cpu")
    rm=$(ratio "$win_kb" "$list_kb")
    rf=$(ratio "$filter" "$wall")
    printf '%-16s %9.3f %9.3f %9.2f %9.1f %9.1f %9.2f\n' "$what" "$list_cpu" "$win_cpu" "$rc" \
        "$(echo "$list_kb / 1024" | bc -l)" "$(echo "$win_kb / 1024" | bc -l)" "$rm"
    printf '  processor time %s (<= 1.2), memory %s (<= 1.5); longest pause %.3fs of %.3fs;' \
        "$(verdict "$rc" 1.2)" "$(verdict "$rm" 1.5)" "$pause" "$wall"
    printf ' filter %.3fs = %.2fx the open (<= 0.3: %s)\n' "$filter" "$rf" "$(verdict "$rf" 0.3)"
done

#!/bin/sh
# Pages of the main window under Xvfb. Usage: bench/gui/run.sh [BUILD_DIR]
#   - the "Data Dump" page showing a confirmed dump of a 4 MiB entry (read from
#     the archive, formatted, shown) against formatting the same dump text
#     alone; target: within 3x;
#   - the "DBC" page filled with the synthetic 50,000 x 234 table against the
#     text walk (`vellum table > /dev/null`); target: within 2x; its peak
#     memory against the size of the saved text; target: at most 3x;
#     and "Grid Save ..." of that grid.
# Times are the best of ROUNDS runs. bench/gui/close.sh times the end of the
# process after the window closes.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-3}
BIN=$(cd "$BUILD/bin" && pwd)
[ -x "$BIN/bench_gui" ] || { echo "run.sh: $BIN/bench_gui is not built" >&2; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vellum-bench-gui-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

gui() { xvfb-run -a -s "-screen 0 1280x1024x24" "$BIN/bench_gui" "$@" 2>/dev/null; }
# Smallest value of a key over ROUNDS runs of a command: "SECONDS PEAK_KB".
best() {
    key=$1
    shift
    for r in $(seq "$ROUNDS"); do "$@"; done | awk -v k="$key" '$1 == k && (b == "" || $2 < b) { b = $2; m = $3 }
        END { print b, m }'
}

echo "== dump page, 4 MiB entry"
set -- $(best dump_format gui dump 4194304)
format_s=$1
set -- $(best dump_page gui dump 4194304)
page_s=$1
printf 'formatting alone  %.3fs\npage              %.3fs\nratio             %.2f   (target <= 3)\n' \
    "$format_s" "$page_s" "$(echo "$page_s / $format_s" | bc -l)"

echo "== DBC page, 50,000 x 234 table"
"$BIN/bench_tables" make "$WORK" >/dev/null
rm -f "$WORK/big.bin"
cd "$WORK"   # vellum table reads DBCFields.xml from the working directory
text_s=""
for r in $(seq "$ROUNDS"); do
    start=$(date +%s.%N)
    "$BIN/vellum" table Wide.dbc > /dev/null
    t=$(echo "$(date +%s.%N) - $start" | bc -l)
    if [ -z "$text_s" ] || [ "$(echo "$t < $text_s" | bc -l)" = 1 ]; then text_s=$t; fi
done
set -- $(best grid_page gui grid "$WORK/Wide.dbc" "$WORK/DBCFields.xml" "$WORK/saved.txt")
page_s=$1 page_kb=$2
set -- $(best grid_save gui grid "$WORK/Wide.dbc" "$WORK/DBCFields.xml" "$WORK/saved.txt")
save_s=$1
saved_kb=$(( $(stat -c %s "$WORK/saved.txt") / 1024 ))
"$BIN/vellum" table Wide.dbc | cmp -s - "$WORK/saved.txt" || { echo "run.sh: page and vellum table differ" >&2; exit 1; }
printf 'text walk         %.3fs\ngrid page         %.3fs   ratio %.2f (target <= 2)\n' \
    "$text_s" "$page_s" "$(echo "$page_s / $text_s" | bc -l)"
printf 'Grid Save         %.3fs\n' "$save_s"
printf 'page peak memory  %d KiB; saved text %d KiB; ratio %.2f (target <= 3)\n' \
    "$page_kb" "$saved_kb" "$(echo "$page_kb / $saved_kb" | bc -l)"

#!/bin/sh
# A client's data folder as one merged view. Usage: bench/archiveset/run.sh [BUILD_DIR]
# Builds (once, cached in BUILD_DIR/bench-data/folder300k) ten archives holding
# 300,000 entries, a third of them overriding an earlier archive's, then
# prints, best of ROUNDS runs taken in turns (output thrown away; wall time,
# and the processor time beside it):
#   - `vellum list DIR "*"` (the merged view, sorted, with each entry's
#     archive) against the sum of the plain program (the archive benchmark's:
#     StormLib open read-only, its search of "*", printf of the six columns)
#     run once on each of the ten archives; target <= 1.3x;
#   - `vellum tree DIR "*"` against the same sum; target <= 2x.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
DATA="$BUILD/bench-data/folder300k"
BIN=$(cd "$BUILD/bin" && pwd)
mkdir -p "$DATA"
ARCHIVES=$("$BIN/bench_archive" folder "$DATA" 300000)

ratio() { echo "$1 / $2" | bc -l; }
verdict() { if [ "$(echo "$1 <= $2" | bc -l)" = 1 ]; then echo ok; else echo OVER; fi; }

runs="$BUILD/bench-data/runs-folder300k.txt"
: > "$runs"
for r in $(seq "$ROUNDS"); do
    # The plain programs: one process per archive, times added up.
    total=0 cpu_total=0
    for archive in $ARCHIVES; do
        set -- $("$BIN/bench_archive" measure "$BIN/bench_archive" plain "$archive")
        total=$(echo "$total + $1" | bc -l)
        cpu_total=$(echo "$cpu_total + $3" | bc -l)
    done
    echo "plain $total 0 $cpu_total" >> "$runs"
    for program in list tree; do
        echo "$program $("$BIN/bench_archive" measure "$BIN/vellum" "$program" "$DATA" "*")" >> "$runs" ||
            { echo "run.sh: failed: vellum $program $DATA" >&2; exit 1; }
    done
done
best() { awk -v p="$1" '$1 == p' "$runs" | sort -k2,2g | head -1 | cut -d' ' -f2-; }
cpu() { awk -v p="$1" '$1 == p' "$runs" | sort -k4,4g | head -1 | cut -d' ' -f4; }

echo "== merged view of 10 archives, 300,000 entries, a third overridden (best of $ROUNDS, in turns)"
printf '%-16s %9s %9s %9s %7s %7s  %s\n' program seconds cpu_s peak_kb ratio cpu_r target
set -- $(best plain)
plain_s=$1
plain_cpu=$(cpu plain)
printf '%-16s %9.4f %9.4f %9s %7s %7s\n' "plain x10 (sum)" "$plain_s" "$plain_cpu" - - -
for program in list tree; do
    case $program in list) target=1.3 ;; *) target=2 ;; esac
    set -- $(best "$program")
    c=$(cpu "$program")
    r=$(ratio "$1" "$plain_s")
    printf '%-16s %9.4f %9.4f %9d %7.2f %7.2f  %s/plain <= %s: %s\n' "merged $program" "$1" "$c" "$2" "$r" \
        "$(ratio "$c" "$plain_cpu")" "$program" "$target" "$(verdict "$r" "$target")"
done

#!/bin/sh
# Batch commands on every core. Usage: bench/batch/run.sh [BUILD_DIR]
# Builds (once, cached in BUILD_DIR/bench-data) an archive of 2,000 textures,
# one of 200 models of a creature's size and one of 1 GB (BIG_MB) of
# compressed entries, then
# prints, best of ROUNDS runs taken in turns (wall time, processor time):
#   - `blp2png --all`, `m2x --all`, `export --all` (the same models),
#     `extract --all` with 2 jobs against 1 job;
#     target: at most 0.6x the wall time (on a machine of two cores or more);
#   - `extract --all` with 1 job against a plain program reading every entry
#     with StormLib; target: at most 1.3x.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-3}
BIG_MB=${BIG_MB:-1024}
DATA="$BUILD/bench-data"
BIN=$(cd "$BUILD/bin" && pwd)
mkdir -p "$DATA/batch-models"
"$BIN/bench_batch" textures "$DATA/textures2000.MPQ" 2000 >/dev/null
# m2x searches every archive of its data folder: the models get one of their own.
"$BIN/bench_batch" models "$DATA/batch-models/creatures200.MPQ" 200 >/dev/null
"$BIN/bench_batch" big "$DATA/big$BIG_MB.MPQ" "$BIG_MB" >/dev/null
OUT=$(mktemp -d "${TMPDIR:-/tmp}/bench-batch-XXXXXX")
trap 'rm -rf "$OUT"' EXIT

ratio() { echo "$1 / $2" | bc -l; }
verdict() { if [ "$(echo "$1 <= $2" | bc -l)" = 1 ]; then echo ok; else echo OVER; fi; }

# The command of one program; each run writes into a fresh folder.
command_of() {
    case $1 in
        plain) echo "$BIN/bench_batch readloop $DATA/big$BIG_MB.MPQ" ;;
        extract1) echo "$BIN/vellum extract $DATA/big$BIG_MB.MPQ --all $OUT/run --jobs 1" ;;
        extract2) echo "$BIN/vellum extract $DATA/big$BIG_MB.MPQ --all $OUT/run --jobs 2" ;;
        blp1) echo "$BIN/vellum blp2png --all $DATA/textures2000.MPQ $OUT/run --jobs 1" ;;
        blp2) echo "$BIN/vellum blp2png --all $DATA/textures2000.MPQ $OUT/run --jobs 2" ;;
        m2x1) echo "$BIN/vellum m2x --all $DATA/batch-models $DATA/batch-models/creatures200.MPQ $OUT/run --jobs 1" ;;
        m2x2) echo "$BIN/vellum m2x --all $DATA/batch-models $DATA/batch-models/creatures200.MPQ $OUT/run --jobs 2" ;;
        export1) echo "$BIN/vellum export --all $DATA/batch-models $DATA/batch-models/creatures200.MPQ $OUT/run --jobs 1" ;;
        export2) echo "$BIN/vellum export --all $DATA/batch-models $DATA/batch-models/creatures200.MPQ $OUT/run --jobs 2" ;;
    esac
}

echo "== batch commands, 1 and 2 jobs (best of $ROUNDS, in turns; $(nproc) processors)"
runs="$OUT/runs.txt"
: > "$runs"
for r in $(seq "$ROUNDS"); do
    for program in plain extract1 extract2 blp1 blp2 m2x1 m2x2 export1 export2; do
        rm -rf "$OUT/run"
        # shellcheck disable=SC2046
        measured=$("$BIN/bench_batch" measure $(command_of "$program")) || { echo "run.sh: $program failed" >&2; exit 1; }
        echo "$program $measured" >> "$runs"
    done
done
rm -rf "$OUT/run"
best() { awk -v p="$1" '$1 == p' "$runs" | sort -k2,2n | head -1 | cut -d' ' -f2; }
cpu() { awk -v p="$1" '$1 == p' "$runs" | sort -k4,4n | head -1 | cut -d' ' -f4; }
printf '%-9s %9s %9s\n' program seconds cpu_s
for program in plain extract1 extract2 blp1 blp2 m2x1 m2x2 export1 export2; do
    printf '%-9s %9.3f %9.3f\n' "$program" "$(best "$program")" "$(cpu "$program")"
done
for pair in "extract2 extract1" "blp2 blp1" "m2x2 m2x1" "export2 export1"; do
    set -- $pair
    r=$(ratio "$(best "$1")" "$(best "$2")")
    printf '%s/%s %.2f  target <= 0.6: %s\n' "$1" "$2" "$r" "$(verdict "$r" 0.6)"
done
r=$(ratio "$(best extract1)" "$(best plain)")
printf 'extract1/plain read loop %.2f  target <= 1.3: %s\n' "$r" "$(verdict "$r" 1.3)"

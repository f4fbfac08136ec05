#!/bin/sh
# Model export speed and memory. Usage: bench/modellib/run.sh [BUILD_DIR]
# (default: build). Needs bench_modellib built.
#
# A synthetic model of 100,000 vertices and 150,000 triangles in 50
# sub-meshes, stored in an MPQ archive, is exported to .x (load + .x text,
# inside one process, best of ROUNDS) and compared with writing the same
# amount of text through a plain stream; target: ratio <= 1.5. Peak memory of
# a process doing one export is compared with twice the model and skin files
# plus the .x text; target: ratio <= 1.0.
#
# The same model to .glb (load + layout + glTF binary, best of ROUNDS)
# against its .x export; target: ratio <= 1.5. Peak memory of a process
# doing one .glb export against one doing the .x export; target: <= 2.0.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
BENCH="$BUILD/bin/bench_modellib"
[ -x "$BENCH" ] || { echo "run.sh: $BENCH is not built" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vellum-bench-modellib-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

field() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

made=$("$BENCH" make "$WORK")
exported=$("$BENCH" export "$WORK" "$ROUNDS")
plain=$("$BENCH" plain "$WORK" "$ROUNDS")
peak=$("$BENCH" peak "$WORK")
glb=$("$BENCH" export "$WORK" "$ROUNDS" glb)
glb_peak=$("$BENCH" peak "$WORK" glb)

model=$(field "$made" model_bytes)
skin=$(field "$made" skin_bytes)
export_s=$(field "$exported" export_s)
x_bytes=$(field "$exported" bytes)
plain_s=$(field "$plain" plain_s)
plain_bytes=$(field "$plain" plain_bytes)
peak_kb=$(field "$peak" peak_kb)
start_kb=$(field "$peak" start_kb)

status=0
ratio=$(awk "BEGIN { print $export_s / $plain_s }")
verdict=ok
if awk "BEGIN { exit !($ratio > 1.5) }"; then verdict=MISSED; status=1; fi
printf 'load + .x  %.3f s (%s bytes of text)  plain text %.3f s (%s bytes)  ratio %.2f (target <= 1.50) %s\n' \
    "$export_s" "$x_bytes" "$plain_s" "$plain_bytes" "$ratio" "$verdict"

limit_kb=$(awk "BEGIN { print 2 * ($model + $skin + $x_bytes) / 1024 }")
mratio=$(awk "BEGIN { print $peak_kb / $limit_kb }")
verdict=ok
if awk "BEGIN { exit !($mratio > 1.0) }"; then verdict=MISSED; status=1; fi
printf 'peak memory %d KiB (at start %d KiB); 2 x (model %s + skin %s + .x %s bytes) = %.0f KiB  ratio %.2f (target <= 1.00) %s\n' \
    "$peak_kb" "$start_kb" "$model" "$skin" "$x_bytes" "$limit_kb" "$mratio" "$verdict"
glb_s=$(field "$glb" export_s)
glb_bytes=$(field "$glb" bytes)
glb_peak_kb=$(field "$glb_peak" peak_kb)
gratio=$(awk "BEGIN { print $glb_s / $export_s }")
verdict=ok
if awk "BEGIN { exit !($gratio > 1.5) }"; then verdict=MISSED; status=1; fi
printf 'load + .glb %.3f s (%s bytes)  load + .x %.3f s  ratio %.2f (target <= 1.50) %s\n' \
    "$glb_s" "$glb_bytes" "$export_s" "$gratio" "$verdict"
gmratio=$(awk "BEGIN { print $glb_peak_kb / $peak_kb }")
verdict=ok
if awk "BEGIN { exit !($gmratio > 2.0) }"; then verdict=MISSED; status=1; fi
printf 'peak memory .glb %d KiB  .x %d KiB  ratio %.2f (target <= 2.00) %s\n' \
    "$glb_peak_kb" "$peak_kb" "$gmratio" "$verdict"
exit $status

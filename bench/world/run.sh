#!/bin/sh
# World exports. Usage: bench/world/run.sh [BUILD_DIR]
# On the real terrain tile (Azeroth_38_46.adt, from REALDATA, default
# ../shared/realdata beside the project, else /work/shared/realdata), it
# prints, best of ROUNDS runs taken in turns (output thrown away; wall time,
# the processor time beside it):
#   - `vellum export DIR world.MPQ TILE tile.glb` (the tile read, its 256
#     chunks laid out and written) against
#   - `vellum export DIR model.MPQ Grid.m2 grid.glb` (a model of the same
#     37,120 vertices and 65,536 triangles); target <= 2x.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
cd "$(dirname "$0")/../.."
BIN=$(cd "$BUILD/bin" && pwd)
for tool in "$BIN/bench_world" "$BIN/vellum"; do
    [ -x "$tool" ] || { echo "run.sh: $tool is not built" >&2; exit 1; }
done
REALDATA=${REALDATA:-}
if [ -z "$REALDATA" ]; then
    for candidate in ../shared/realdata /work/shared/realdata; do
        if [ -f "$candidate/world/Azeroth_38_46.adt" ]; then REALDATA=$candidate; break; fi
    done
fi
[ -n "$REALDATA" ] && [ -f "$REALDATA/world/Azeroth_38_46.adt" ] ||
    { echo "run.sh: the real sample files are not present (set REALDATA)" >&2; exit 1; }
REALDATA=$(cd "$REALDATA" && pwd)

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vellum-bench-world-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$BIN/bench_world" folder "$REALDATA" "$WORK"

ratio() { echo "$1 / $2" | bc -l; }
verdict() { if [ "$(echo "$1 <= $2" | bc -l)" = 1 ]; then echo ok; else echo OVER; fi; }

runs="$WORK/runs.txt"
: > "$runs"
for r in $(seq "$ROUNDS"); do
    echo "model $("$BIN/bench_world" measure "$BIN/vellum" export "$WORK" "$WORK/model.MPQ" \
        'World\Bench\Grid.m2' "$WORK/grid.glb")" >> "$runs"
    echo "tile $("$BIN/bench_world" measure "$BIN/vellum" export "$WORK" "$WORK/world.MPQ" \
        'World\Maps\Azeroth\Azeroth_38_46.adt' "$WORK/tile.glb")" >> "$runs"
done
best() { awk -v p="$1" '$1 == p' "$runs" | sort -k2,2g | head -1 | cut -d' ' -f2-; }
cpu() { awk -v p="$1" '$1 == p' "$runs" | sort -k4,4g | head -1 | cut -d' ' -f4; }

echo "== the real tile to .glb against a model of as many vertices, best of $ROUNDS, in turns"
printf '%-22s %9s %9s %9s %7s %7s  %s\n' export seconds cpu_s peak_kb ratio cpu_r target
set -- $(best model)
model_s=$1
model_cpu=$(cpu model)
printf '%-22s %9.4f %9.4f %9d %7s %7s\n' "model (37,120 verts)" "$1" "$model_cpu" "$2" - -
set -- $(best tile)
c=$(cpu tile)
r=$(ratio "$1" "$model_s")
printf '%-22s %9.4f %9.4f %9d %7.2f %7.2f  tile/model <= 2: %s\n' "tile (256 chunks)" "$1" "$c" "$2" "$r" \
    "$(ratio "$c" "$model_cpu")" "$(verdict "$r" 2)"

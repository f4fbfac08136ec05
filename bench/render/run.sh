#!/bin/sh
# Renderer speed. Usage: bench/render/run.sh [BUILD_DIR] (default: build).
# Needs bench_render built.
#
# The model benchmark's synthetic model (100,000 vertices, 150,000
# triangles in 50 sub-meshes) with a 256 x 256 texture, drawn 512 x 512 in
# Mesa's software rasteriser without a display: the median frame time
# (FRAMES frames, best of three rounds) textured, against drawing the same
# buffers untextured; target: ratio <= 1.5 (the texture path costs little).
# Then the same model on 64 bones, every vertex following four of them:
# a frame posed anew and skinned on the GPU against the rest pose drawn
# unskinned; target: ratio <= 1.5.
set -eu
BUILD=${1:-build}
FRAMES=${FRAMES:-15}
BENCH="$BUILD/bin/bench_render"
[ -x "$BENCH" ] || { echo "run.sh: $BENCH is not built" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vellum-bench-render-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

field() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

"$BENCH" make "$WORK" >/dev/null
frames=$("$BENCH" frames "$WORK" "$FRAMES")
textured=$(field "$frames" textured_ms)
plain=$(field "$frames" untextured_ms)
skinned=$(field "$frames" skinned_ms)
unskinned=$(field "$frames" unskinned_ms)
renderer=$(field "$frames" renderer | tr '_' ' ')

status=0
ratio=$(awk "BEGIN { print $textured / $plain }")
verdict=ok
if awk "BEGIN { exit !($ratio > 1.5) }"; then verdict=MISSED; status=1; fi
printf 'frame textured %.2f ms  untextured %.2f ms  ratio %.2f (target <= 1.50) %s  [%s]\n' \
    "$textured" "$plain" "$ratio" "$verdict" "$renderer"
ratio=$(awk "BEGIN { print $skinned / $unskinned }")
verdict=ok
if awk "BEGIN { exit !($ratio > 1.5) }"; then verdict=MISSED; status=1; fi
printf 'frame skinned %.2f ms  unskinned %.2f ms  ratio %.2f (target <= 1.50) %s  [%s]\n' \
    "$skinned" "$unskinned" "$ratio" "$verdict" "$renderer"

# The world view: a terrain tile (256 chunks, 65,536 triangles) with 200
# placements of one 1,000-triangle model, against the tile alone; target:
# ratio <= 2 (the model is sent once and drawn as 200 instances).
WORLD="$BUILD/bin/bench_world_view"
if [ -x "$WORLD" ]; then
    world=$("$WORLD" frames "$FRAMES")
    tile=$(field "$world" tile_ms)
    placed=$(field "$world" placed_ms)
    calls=$(field "$world" placed_calls)
    ratio=$(awk "BEGIN { print $placed / $tile }")
    verdict=ok
    if awk "BEGIN { exit !($ratio > 2.0) }"; then verdict=MISSED; status=1; fi
    printf 'tile frame alone %.2f ms  with 200 models %.2f ms (%s draw calls)  ratio %.2f (target <= 2.00) %s\n' \
        "$tile" "$placed" "$calls" "$ratio" "$verdict"
else
    echo "run.sh: $WORLD is not built" >&2
    status=1
fi
exit $status

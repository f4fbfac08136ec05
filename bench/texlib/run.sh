#!/bin/sh
# Texture speed against ImageMagick. Usage: bench/texlib/run.sh [BUILD_DIR]
# (default: build). Needs bench_texlib and vellum built, and `convert`.
#
# For a 1024 x 1024 DXT5 and a 1024 x 1024 palettized texture it prints
#   - decoding alone, in megapixels per second;
#   - `vellum blp2png IN.blp OUT.png` (read, decode, write the PNG) against
#     `convert -size 1024x1024 -depth 8 rgba:IN OUT.png` on the same pixels,
#     both as whole processes, best of ROUNDS runs; target: ratio <= 1.2;
#   - the same conversion inside one process, for reference.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
BENCH="$BUILD/bin/bench_texlib"
VELLUM="$BUILD/bin/vellum"
for tool in "$BENCH" "$VELLUM"; do
    [ -x "$tool" ] || { echo "run.sh: $tool is not built" >&2; exit 1; }
done
command -v convert >/dev/null || { echo "run.sh: ImageMagick convert not found" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vellum-bench-texlib-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# Best (smallest) wall time in seconds of ROUNDS runs of a command.
best_of() {
    best=""
    i=0
    while [ "$i" -lt "$ROUNDS" ]; do
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1 || { echo "run.sh: failed: $*" >&2; exit 1; }
        end=$(date +%s.%N)
        t=$(awk "BEGIN { print $end - $start }")
        if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
        i=$((i + 1))
    done
    echo "$best"
}

"$BENCH" "$WORK" "$ROUNDS" > "$WORK/inprocess.txt"
status=0
for name in dxt5 palette; do
    line=$(grep "^$name " "$WORK/inprocess.txt")
    field() { echo "$line" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
    ours=$(best_of "$VELLUM" blp2png "$WORK/$name.blp" "$WORK/$name-vellum.png")
    theirs=$(best_of convert -size 1024x1024 -depth 8 "rgba:$WORK/$name.rgba" "$WORK/$name-im.png")
    ratio=$(awk "BEGIN { print $ours / $theirs }")
    verdict=ok
    if awk "BEGIN { exit !($ratio > 1.2) }"; then verdict=MISSED; status=1; fi
    printf '%-8s decode %8.1f MP/s (%.2f ms)\n' "$name" "$(field megapixels_per_s)" "$(field decode_ms)"
    printf '%-8s vellum blp2png %.3f s  convert %.3f s  ratio %.2f (target <= 1.20) %s\n' \
        "$name" "$ours" "$theirs" "$ratio" "$verdict"
    printf '%-8s in-process convert %.1f ms, PNG %s bytes (ImageMagick: %s bytes)\n' \
        "$name" "$(field convert_ms)" "$(field png_bytes)" "$(stat -c %s "$WORK/$name-im.png")"
done
exit $status

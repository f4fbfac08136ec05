#!/bin/sh
# An archive mounted as a folder (`vellum mount`). Usage: bench/mount/run.sh [BUILD_DIR]
# Needs FUSE (/dev/fuse, fusermount3). Builds (once, cached in
# BUILD_DIR/bench-data/) an archive with one 64 MiB entry and one of 100,000
# entries, then prints, best of ROUNDS runs taken in turns (output thrown
# away; a fresh mount for every run, so no page or name the kernel kept from
# the run before helps):
#   - `cat` of the 64 MiB entry through the mount against
#     `vellum extract ARCHIVE ENTRY FILE`; target <= 1.5x;
#   - `find` over the 100,000-entry mount against `vellum list ARCHIVE "*"`;
#     target <= 2x.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
DATA="$BUILD/bench-data"
BIN=$(cd "$BUILD/bin" && pwd)
mkdir -p "$DATA"
DATA=$(cd "$DATA" && pwd)
if ! [ -r /dev/fuse ] || ! command -v fusermount3 >/dev/null; then
    echo "bench/mount: no FUSE here (/dev/fuse and fusermount3 are needed): skipped"
    exit 0
fi
BIG="$DATA/big64.MPQ"
MANY="$DATA/archive100k.MPQ"
"$BIN/bench_mount" big "$BIG" 64
"$BIN/bench_archive" build "$MANY" 100000 >/dev/null
MNT=$(mktemp -d "${TMPDIR:-/tmp}/vellum-bench-mount-XXXXXX")
OUT="$MNT.out"
pid=""
unmount() {
    if [ -n "$pid" ]; then
        fusermount3 -u "$MNT" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=""
    fi
}
trap 'unmount; rm -rf "$MNT" "$OUT"' EXIT
mount_archive() {
    "$BIN/vellum" mount "$1" "$MNT" &
    pid=$!
    i=0
    until grep -q " $MNT " /proc/self/mountinfo; do
        i=$((i + 1))
        [ "$i" -lt 400 ] || { echo "run.sh: vellum mount $1 did not mount" >&2; exit 1; }
        sleep 0.05
    done
}

ratio() { echo "$1 / $2" | bc -l; }
verdict() { if [ "$(echo "$1 <= $2" | bc -l)" = 1 ]; then echo ok; else echo OVER; fi; }

runs="$DATA/runs-mount.txt"
: > "$runs"
for r in $(seq "$ROUNDS"); do
    echo "extract $("$BIN/bench_archive" measure "$BIN/vellum" extract "$BIG" 'Data\Big.bin' "$OUT")" >> "$runs"
    mount_archive "$BIG"
    echo "cat $("$BIN/bench_archive" measure cat "$MNT/Data/Big.bin")" >> "$runs"
    cmp -s "$OUT" "$MNT/Data/Big.bin" || { echo "run.sh: the mounted entry differs from the extracted one" >&2; exit 1; }
    unmount
    echo "list $("$BIN/bench_archive" measure "$BIN/vellum" list "$MANY" '*')" >> "$runs"
    mount_archive "$MANY"
    echo "find $("$BIN/bench_archive" measure find "$MNT")" >> "$runs"
    found=$(find "$MNT" -type f | wc -l)
    [ "$found" -ge 100000 ] || { echo "run.sh: find shows $found files, not 100,000" >&2; exit 1; }
    unmount
done
best() { awk -v p="$1" '$1 == p' "$runs" | sort -k2,2g | head -1 | cut -d' ' -f2-; }

echo "== vellum mount (best of $ROUNDS, in turns, a fresh mount each run)"
printf '%-34s %9s %7s  %s\n' program seconds ratio target
compare() {  # LABEL_A A LABEL_B B TARGET
    set -- "$1" "$(best "$2" | cut -d' ' -f1)" "$3" "$(best "$4" | cut -d' ' -f1)" "$5"
    printf '%-34s %9.4f %7s\n' "$3" "$4" -
    r=$(ratio "$2" "$4")
    printf '%-34s %9.4f %7.2f  <= %s: %s\n' "$1" "$2" "$r" "$5" "$(verdict "$r" "$5")"
}
compare "cat of 64 MiB through the mount" cat "vellum extract of it" extract 1.5
compare "find over 100,000 mounted entries" find "vellum list of them" list 2

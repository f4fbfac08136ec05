#!/bin/sh
# Archive listing and tree filling. Usage: bench/archive/run.sh [BUILD_DIR]
# Builds (once, cached in BUILD_DIR/bench-data) archives of 1,000,000,
# 100,000 and 10,000 entries spread like a client's, then prints, best of
# ROUNDS runs taken in turns (whole processes, output thrown away; wall time,
# and the processor time beside it):
#   - `vellum list`, `vellum tree` and `vellum tree --category` of the 100k
#     and 1M archives against a plain program that opens the archive
#     read-only with StormLib, enumerates "*" with its search and prints the
#     same six columns with printf; targets: list <= 1.2x, both trees <= 2x,
#     peak memory of list < 2x the plain program's;
#   - filling the main window's tree in directory and category style under
#     Xvfb, and appending as many plain items to a tree control; targets:
#     100k within 12x of 10k, and each style within 3x of the plain items.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
DATA="$BUILD/bench-data"
BIN=$(cd "$BUILD/bin" && pwd)
mkdir -p "$DATA"
"$BIN/bench_archive" build "$DATA/entries1m.MPQ" 1000000 >/dev/null
"$BIN/bench_archive" build "$DATA/entries100k.MPQ" 100000 >/dev/null
"$BIN/bench_archive" build "$DATA/entries10k.MPQ" 10000 >/dev/null

ratio() { echo "$1 / $2" | bc -l; }
verdict() { if [ "$(echo "$1 <= $2" | bc -l)" = 1 ]; then echo ok; else echo OVER; fi; }

# The programs take turns, round after round, so that a busy moment of a
# shared machine falls on all of them alike; each keeps its fastest run
# ("SECONDS PEAK_KB CPU_SECONDS").
echo "== listing and trees against a plain StormLib program (best of $ROUNDS, in turns)"
printf '%-8s %-9s %9s %9s %9s %7s %7s  %s\n' entries program seconds cpu_s peak_kb ratio cpu_r target
for n in 100k 1m; do
    archive="$DATA/entries$n.MPQ"
    runs="$DATA/runs-$n.txt"
    : > "$runs"
    for r in $(seq "$ROUNDS"); do
        for program in plain list tree category; do
            case $program in
                plain) set -- "$BIN/bench_archive" plain "$archive" ;;
                list) set -- "$BIN/vellum" list "$archive" "*" ;;
                tree) set -- "$BIN/vellum" tree "$archive" "*" ;;
                category) set -- "$BIN/vellum" tree "$archive" "*" --category ;;
            esac
            measured=$("$BIN/bench_archive" measure "$@") || { echo "run.sh: failed: $*" >&2; exit 1; }
            echo "$program $measured" >> "$runs"
        done
    done
    best() { awk -v p="$1" '$1 == p' "$runs" | sort -k2,2n | head -1 | cut -d' ' -f2-; }
    cpu() { awk -v p="$1" '$1 == p' "$runs" | sort -k4,4n | head -1 | cut -d' ' -f4; }
    set -- $(best plain)
    plain_s=$1 plain_kb=$2
    plain_cpu=$(cpu plain)
    printf '%-8s %-9s %9.4f %9.4f %9d %7s %7s\n' "$n" plain "$plain_s" "$plain_cpu" "$plain_kb" - -
    for program in list tree category; do
        case $program in list) target=1.2 ;; *) target=2 ;; esac
        set -- $(best "$program")
        c=$(cpu "$program")
        r=$(ratio "$1" "$plain_s")
        printf '%-8s %-9s %9.4f %9.4f %9d %7.2f %7.2f  %s/plain <= %s: %s\n' "$n" "$program" "$1" "$c" "$2" "$r" \
            "$(ratio "$c" "$plain_cpu")" "$program" "$target" "$(verdict "$r" "$target")"
        if [ "$program" = list ]; then
            m=$(ratio "$2" "$plain_kb")
            printf '%-8s %-9s %9s %9s %9s %7.2f %7s  list peak memory/plain < 2: %s\n' "$n" memory - - - "$m" - \
                "$(verdict "$m" 1.999)"
        fi
    done
done

# The archive library's own open and enumeration, for reading the growth of
# the tree fills below: its hash table is fuller at 100k (0.76) than at 10k
# (0.61), so its lookups probe further.
inproc() {
    for r in $(seq "$ROUNDS"); do "$BIN/bench_archive" enumerate "$1"; done | sort -n | head -1 | cut -d' ' -f1
}
raw10=$(inproc "$DATA/entries10k.MPQ")
raw100=$(inproc "$DATA/entries100k.MPQ")
printf 'library open+enumeration in process: 10k %.4fs  100k %.4fs  growth %.1fx\n' "$raw10" "$raw100" \
    "$(echo "$raw100 / $raw10" | bc -l)"

if [ -x "$BIN/bench_gui" ]; then
    echo "== tree filling under Xvfb (best of $ROUNDS)"
    for n in 10k 100k; do
        for r in $(seq "$ROUNDS"); do
            xvfb-run -a -s "-screen 0 1280x1024x24" "$BIN/bench_gui" tree "$DATA/entries$n.MPQ" 2>/dev/null
        done | awk -v n="$n" '{ if (!($1 in best) || $2 < best[$1]) best[$1] = $2 }
            END { for (k in best) printf "%s %s %.4f\n", n, k, best[k] }'
    done | sort > "$DATA/tree-times.txt"
    awk '{ t[$1 "_" $2] = $3 }
        END {
            for (i = 0; i < 2; i++) {
                s = i == 0 ? "tree_directory" : "tree_category"
                printf "%-15s 10k %.3fs  100k %.3fs  growth %.1fx (target <= 12)  vs plain items %.2fx (target <= 3)\n",
                    s, t["10k_" s], t["100k_" s], t["100k_" s] / t["10k_" s], t["100k_" s] / t["100k_tree_plain"]
            }
            printf "%-15s 10k %.3fs  100k %.3fs\n", "plain items", t["10k_tree_plain"], t["100k_tree_plain"]
        }' "$DATA/tree-times.txt"
fi

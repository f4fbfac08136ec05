#!/bin/sh
# A creature model's displays. Usage: bench/creature/run.sh [BUILD_DIR]
# On a client data folder holding the real 3.3.5 tables (CreatureDisplayInfo:
# 24,263 rows) and the rabbit model, built from the real sample files
# (REALDATA, default ../shared/realdata beside the project, else
# /work/shared/realdata), it prints, best of ROUNDS runs taken in turns
# (output thrown away; wall time, the processor time beside it):
#   - `vellum displays DIR DIR Creature\Rabbit\Rabbit.m2` (both tables read
#     from the archives, laid out, searched, the displays printed) against
#   - `vellum table DIR DBFilesClient\CreatureDisplayInfo.dbc --csv` (the
#     table alone read from the archives and walked, laid out by its .dbd);
#     target <= 1.5x;
# and the lookup alone in process (tables read from files), for reference.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-5}
cd "$(dirname "$0")/../.."
BIN=$(cd "$BUILD/bin" && pwd)
for tool in "$BIN/bench_creature" "$BIN/vellum"; do
    [ -x "$tool" ] || { echo "run.sh: $tool is not built" >&2; exit 1; }
done
REALDATA=${REALDATA:-}
if [ -z "$REALDATA" ]; then
    for candidate in ../shared/realdata /work/shared/realdata; do
        if [ -d "$candidate/dbc/defs" ]; then REALDATA=$candidate; break; fi
    done
fi
[ -n "$REALDATA" ] && [ -f "$REALDATA/dbc/CreatureDisplayInfo.dbc" ] ||
    { echo "run.sh: the real sample files are not present (set REALDATA)" >&2; exit 1; }
REALDATA=$(cd "$REALDATA" && pwd)

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vellum-bench-creature-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$BIN/bench_creature" folder "$REALDATA" "$WORK/Data"
DATA="$WORK/Data"

ratio() { echo "$1 / $2" | bc -l; }
verdict() { if [ "$(echo "$1 <= $2" | bc -l)" = 1 ]; then echo ok; else echo OVER; fi; }

runs="$WORK/runs.txt"
: > "$runs"
for r in $(seq "$ROUNDS"); do
    echo "table $("$BIN/bench_creature" measure "$BIN/vellum" table "$DATA" 'DBFilesClient\CreatureDisplayInfo.dbc' \
        --csv --dbd "$REALDATA/dbc/defs" --build 3.3.5.12340)" >> "$runs"
    echo "displays $("$BIN/bench_creature" measure "$BIN/vellum" displays "$DATA" "$DATA" \
        'Creature\Rabbit\Rabbit.m2')" >> "$runs"
done
best() { awk -v p="$1" '$1 == p' "$runs" | sort -k2,2g | head -1 | cut -d' ' -f2-; }
cpu() { awk -v p="$1" '$1 == p' "$runs" | sort -k4,4g | head -1 | cut -d' ' -f4; }

echo "== a model's displays in the real CreatureDisplayInfo (24,263 rows), best of $ROUNDS, in turns"
printf '%-22s %9s %9s %9s %7s %7s  %s\n' program seconds cpu_s peak_kb ratio cpu_r target
set -- $(best table)
table_s=$1
table_cpu=$(cpu table)
printf '%-22s %9.4f %9.4f %9d %7s %7s\n' "table --csv" "$1" "$table_cpu" "$2" - -
set -- $(best displays)
c=$(cpu displays)
r=$(ratio "$1" "$table_s")
printf '%-22s %9.4f %9.4f %9d %7.2f %7.2f  displays/table <= 1.5: %s\n' "displays" "$1" "$c" "$2" "$r" \
    "$(ratio "$c" "$table_cpu")" "$(verdict "$r" 1.5)"
set -- $("$BIN/bench_creature" find "$REALDATA" "$ROUNDS")
printf '%-22s %9.4f   (%d displays; in process, tables from files)\n' "lookup alone" "$1" "$2"

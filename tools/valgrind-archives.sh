#!/usr/bin/env bash
# Reads real and damaged archives under valgrind: every archive and MUTANTS
# copies of each with random bytes changed are listed, every listed entry is
# dumped and all are extracted, by the command-line program of BUILD_DIR.
# Any memory error valgrind reports (in our code or in the archive library)
# fails the run; the damaged copy is kept in the work folder.
#
#   tools/valgrind-archives.sh [BUILD_DIR] [MUTANTS]
#
# Archives: the real samples (VELLUM_REALDATA_DIR, or ../shared/realdata, or
# /work/shared/realdata, as the tests find them) and the fuzz seeds of the
# archive target when build-fuzz/seeds exists.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
mutants=${2:-20}
vellum=$(cd "$build/bin" && pwd)/vellum
realdata=${VELLUM_REALDATA_DIR:-}
for candidate in "$(pwd)/../shared/realdata" /work/shared/realdata; do
  [ -n "$realdata" ] || [ ! -d "$candidate" ] || realdata=$candidate
done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vellum-valgrind-XXXXXX")
archives=()
for f in ${realdata:+"$realdata"/mpq/*} build-fuzz/seeds/archive/*; do
  [ -f "$f" ] && archives+=("$f")
done

grind() {
  valgrind -q --error-exitcode=99 --exit-on-first-error=yes "$vellum" "$@" >/dev/null 2>"$work/valgrind.log"
  local status=$?
  if [ "$status" -eq 99 ] || [ "$status" -gt 128 ]; then
    echo "memory error (exit $status): vellum $*" >&2
    cat "$work/valgrind.log" >&2
    return 1
  fi
}

runs=0
check() {
  local archive=$1
  grind list "$archive" "*" || return 1
  # Names as the listing gives them; a name with a tab or line end cannot pass.
  while IFS= read -r name; do
    grind dump "$archive" "$name" || return 1
    runs=$((runs + 1))
  done < <("$vellum" list "$archive" "*" 2>/dev/null | cut -f1 | head -n 40)
  rm -rf "$work/out"
  grind extract "$archive" --all "$work/out" "*" || return 1
  runs=$((runs + 2))
}

failed=0
for archive in "${archives[@]}"; do
  check "$archive" || { failed=1; break; }
  for m in $(seq "$mutants"); do
    copy="$work/mutant.MPQ"
    python3 - "$archive" "$copy" "$m" <<'EOF'
import random, sys, zlib
data = bytearray(open(sys.argv[1], 'rb').read())
rng = random.Random(zlib.crc32(sys.argv[1].encode()) * 1000 + int(sys.argv[3]))
for _ in range(rng.randint(1, 16)):
    at = rng.randrange(len(data))
    data[at] = rng.randrange(256)
open(sys.argv[2], 'wb').write(data)
EOF
    check "$copy" || { failed=1; echo "damaged copy kept: $copy (of $archive, mutant $m)" >&2; break 2; }
  done
done
echo "archives ${#archives[@]}, mutants each $mutants, runs $runs"
if [ "$failed" -ne 0 ]; then
  exit 1
fi
rm -rf "$work"
echo "no memory error"

#!/usr/bin/env bash
# Long fuzzing runs: each target in turn (one at a time, the machine is
# shared) for SECONDS (default 600), on the corpus the earlier runs grew in
# build-fuzz/corpus/. Prints executions per second and total executions per
# target and keeps that summary in build-fuzz/fuzz-long-<date>.txt.
#
#   tools/fuzz-long.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
build=${FUZZ_BUILD_DIR:-$(pwd)/build-fuzz}
mkdir -p "$build"
out="$build/fuzz-long-$(date +%Y%m%d-%H%M%S).txt"
status=0
fuzz/run-fuzzers.sh "$seconds" "$@" | tee "$build/fuzz-long.log" || status=$?
sed -n '/^== fuzz summary/,$p' "$build/fuzz-long.log" > "$out"
echo "summary kept in $out"
exit "$status"

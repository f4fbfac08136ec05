#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer: the "fuzz" preset) in build-fuzz/ and runs each
# one for SECONDS (default 60) on its seeds, then prints executions per second
# and the total executions of each.
#
#   fuzz/run-fuzzers.sh [SECONDS] [TARGET...]
#
# Any crash, sanitizer report, leak, time-out (10 s for one input) or memory
# blow-up (2 GiB) fails the run, wherever it happens: in the project's code or
# in a library it calls (the archive checks keep damage away from StormLib).
# The input is kept in build-fuzz/artifacts/<target>/ and the report in
# build-fuzz/fuzz_<target>.log.
#
# Seeds: build-fuzz/seeds/<target>/ (written by fuzz_seeds from the fixture
# generators and the real samples in ../shared/realdata, or VELLUM_REALDATA_DIR)
# and fuzz/corpus/<target>/ (small committed inputs). What a run finds new
# goes to build-fuzz/corpus/<target>/ and is reused by the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(dbc wdb fielddefs dbd blp m2 dump tree archive listfile wmo adt wdt creature)
fi
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
realdata=${VELLUM_REALDATA_DIR:-$root/../shared/realdata}
jobs=$(nproc)

echo "== fuzz build ($build)"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzzers

rm -rf "$build/seeds"
"$build/bin/fuzz_seeds" "$build/seeds" "$realdata"

# The targets' scratch files go to a folder of this run (on tmpfs where
# there is one); a crashing target cannot remove its own.
scratch_base=/dev/shm
[ -d "$scratch_base" ] && [ -w "$scratch_base" ] || scratch_base=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$scratch_base/vellum-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

summary=()
failed=()
for target in "${targets[@]}"; do
  binary="$build/bin/fuzz_$target"
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts" "$build/seeds/$target"
  dirs=("$corpus" "$build/seeds/$target")
  [ -d "fuzz/corpus/$target" ] && dirs+=("fuzz/corpus/$target")
  options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
  # The archive library reserves buffers of the sizes an entry declares (up
  # to 4 GiB) and frees them unused when the data is not there: only memory
  # in use counts against an archive.
  [ "$target" = archive ] && options+=(-malloc_limit_mb=4096)

  echo "== fuzz_$target for ${seconds}s"
  log="$build/fuzz_$target.log"
  start=$(date +%s)
  status=clean
  if ! "$binary" "${dirs[@]}" "${options[@]}" -max_total_time="$seconds" -artifact_prefix="$artifacts/" \
       >"$log" 2>&1; then
    status=FAILED
    tail -n 60 "$log"
    echo "fuzz_$target FAILED; input kept in $artifacts/, log in $log"
  fi
  executions=$(awk '/^stat::number_of_executed_units:/ {print $2}' "$log" | tail -n 1)
  executions=${executions:-0}
  elapsed=$(( $(date +%s) - start ))
  [ "$elapsed" -gt 0 ] || elapsed=1
  line=$(printf '%-10s %-6s %6ss %12s executions %8s exec/s' "$target" "$status" "$elapsed" "$executions" \
                "$((executions / elapsed))")
  summary+=("$line")
  [ "$status" = clean ] || failed+=("$target")
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "== fuzzers failed: ${failed[*]}"
  exit 1
fi
echo "== fuzzers clean"

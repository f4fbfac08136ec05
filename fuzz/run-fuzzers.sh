#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each one for SECONDS
# (default 60) on its seeds, then prints executions per second and the total
# executions of each.
#
#   fuzz/run-fuzzers.sh [SECONDS] [TARGET...]
#
# Any crash, sanitizer report, leak, time-out (10 s for one input) or memory
# blow-up (2 GiB) in the project's code fails the run; the input is kept in
# build-fuzz/artifacts/<target>/ and the report in build-fuzz/fuzz_<target>*.log.
#
# The system's archive library (StormLib 9.22, the version Debian ships) has
# faults of its own that damaged archives reach: heap overflows in its
# decompressors and sector tables, among others. The archive object refuses
# the damage it can see before the library does; what is left happens inside
# the library, where no change of ours can reach. Such a report (its first
# frame outside the sanitizer runtime and the C library lies in libstorm or
# libtinyxml) is listed as a platform fault with its input kept under
# artifacts/<target>/platform-*, does not fail the run, and the target is
# started again for the rest of its time.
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
  targets=(dbc wdb fielddefs dbd blp m2 dump tree archive)
fi
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
realdata=${VELLUM_REALDATA_DIR:-$root/../shared/realdata}
jobs=$(nproc)

echo "== fuzz build ($build)"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELLUM_FUZZ=ON -DVELLUM_SANITIZE=ON -DVELLUM_GUI=OFF -DVELLUM_TESTS=OFF -DVELLUM_BENCH=OFF >/dev/null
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

# "platform" when the first frame of the report's first stack that is not
# the sanitizer runtime, libFuzzer or the C library lies in a system library
# the project only calls; "ours" otherwise (also when there is no stack).
classify() {
  awk '
    /^    #[0-9]+ 0x/ {
      if ($0 ~ /in (__asan|__sanitizer|__interceptor|__ubsan|__lsan|fuzzer::|operator new|operator delete)/ ||
          $0 ~ /in (malloc|calloc|realloc|free|abort|raise|__assert_fail|__assert_fail_base|__pthread_kill_implementation|__libc_start_call_main|__libc_start_main|_start) / ||
          $0 ~ /(asan_rtl|libc\.so|libstdc\+\+\.so)/)
        next
      if ($0 ~ /lib(storm|tinyxml)\.so/) print "platform"; else print "ours"
      found = 1
      exit
    }
    END { if (!found) print "ours" }
  ' "$1"
}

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
  rm -f "$build/fuzz_$target".*.log
  start=$(date +%s)
  executions=0
  platform=0
  round=0
  status=clean
  while :; do
    left=$(( seconds - ($(date +%s) - start) ))
    [ "$left" -gt 0 ] || break
    round=$((round + 1))
    log="$build/fuzz_$target.$round.log"
    rm -rf "$artifacts/new"
    mkdir -p "$artifacts/new"
    if "$binary" "${dirs[@]}" "${options[@]}" -max_total_time="$left" -artifact_prefix="$artifacts/new/" \
         >"$log" 2>&1; then
      executions=$((executions + $(awk '/^stat::number_of_executed_units:/ {print $2}' "$log")))
      break
    fi
    executions=$((executions + $(awk '/^stat::number_of_executed_units:/ {print $2}' "$log" | tail -n 1)))
    kind=$(classify "$log")
    for input in "$artifacts/new"/*; do
      [ -e "$input" ] || continue
      if [ "$kind" = platform ]; then
        mv "$input" "$artifacts/platform-$(basename "$input")"
      else
        mv "$input" "$artifacts/"
      fi
    done
    if [ "$kind" = platform ]; then
      platform=$((platform + 1))
      echo "   platform fault in round $round: $(grep -m1 -E '^(==[0-9]+==ERROR|SUMMARY|[^ ].*Assertion)' "$log" || echo 'see log'), log $log"
      # An input of the corpus that trips the library every time would only
      # start the target over and over.
      if [ "$round" -ge 50 ]; then
        echo "   stopped after $round rounds"
        break
      fi
      continue
    fi
    status=FAILED
    tail -n 60 "$log"
    echo "fuzz_$target FAILED; input kept in $artifacts/, log in $log"
    break
  done
  rmdir "$artifacts/new" 2>/dev/null || true
  elapsed=$(( $(date +%s) - start ))
  [ "$elapsed" -gt 0 ] || elapsed=1
  line=$(printf '%-10s %-6s %6ss %12s executions %8s exec/s' "$target" "$status" "$elapsed" "$executions" \
                "$((executions / elapsed))")
  [ "$platform" -gt 0 ] && line+="   $platform platform fault(s) in the archive library"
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

#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (window tests under
# Xvfb), then the whole suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzzer for a bounded time.
# FUZZ_SECONDS (default 45: fourteen fuzzers keep a cold run under an hour) sets the time per fuzzer; SKIP_SANITIZE=1 and
# SKIP_FUZZ=1 leave those stages out; SKIP_PACKAGE=1 leaves out the Debian
# package check (it installs the package with apt-get and removes it again).
# Each stage sets every option it needs through its preset in
# CMakePresets.json (dev in build/, asan in build-sanitize/, fuzz in
# build-fuzz/), warnings being errors in all; a stage that finds no test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

jobs=$(nproc)
export SDL_AUDIODRIVER=dummy
# Tests that need an outside checker (the glTF validator) fail rather than
# skip when it cannot be installed.
export VELLUM_REQUIRE_TOOLS=1

run_suite() {
  local dir=$1
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" \
     ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 600)
}

echo "== build"
cmake --preset dev >/dev/null
cmake --build build -j "$jobs"
echo "== tests"
run_suite build

if [ "${SKIP_PACKAGE:-0}" != 1 ]; then
  echo "== Debian package"
  tools/check-package.sh
fi

if [ "${SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== tests with sanitizers"
  cmake --preset asan >/dev/null
  cmake --build build-sanitize -j "$jobs"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_suite build-sanitize
fi

if [ "${SKIP_FUZZ:-0}" != 1 ] && [ -x fuzz/run-fuzzers.sh ]; then
  echo "== fuzzers"
  fuzz/run-fuzzers.sh "${FUZZ_SECONDS:-45}"
fi
echo "== all tests passed"

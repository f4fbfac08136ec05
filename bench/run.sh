#!/bin/sh
# Runs every benchmark and prints the measured ratios against the targets.
# Usage: bench/run.sh [BUILD_DIR]   (a build with VELLUM_BENCH=ON, the default)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
for area in archive archiveset batch creature tables gui texlib modellib render mount world; do
    if [ -x "bench/$area/run.sh" ]; then
        echo "######## $area"
        "bench/$area/run.sh" "$BUILD"
        echo
    fi
done

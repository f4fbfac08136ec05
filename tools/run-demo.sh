#!/usr/bin/env bash
# Builds wxVellum and starts it on the demo archive the project generates.
# The working directory of the program is build/demo, which holds cache/,
# DBCFields.xml and WDBFields.xml; the archive lies in build/demo/Data.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_TESTS=OFF -DVELLUM_BENCH=OFF >/dev/null
cmake --build build --target wxVellum mkdemo vellum
rm -rf build/demo
build/bin/mkdemo build/demo
cd build/demo
exec ../bin/wxVellum Data/demo.MPQ

#!/usr/bin/env bash
# Builds wxVellum and starts it on the demo archive the project generates.
# The working directory of the program is build/demo, which holds cache/,
# DBCFields.xml and WDBFields.xml; the archive lies in build/demo/Data.
# It configures build/ with the "demo" preset: the programs and the demo
# generator, no tests. tools/run-tests.sh, run next, reconfigures the same
# folder with the "dev" preset (tests, benchmarks on) and goes on from what
# this one built.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset demo >/dev/null
cmake --build build --target wxVellum mkdemo vellum
rm -rf build/demo
build/bin/mkdemo build/demo
cd build/demo
exec ../bin/wxVellum Data/demo.MPQ

#!/usr/bin/env bash
# Builds wxVellum and starts it on the demo archive the project generates.
# The working directory of the program is build/demo, which holds cache/,
# DBCFields.xml and WDBFields.xml; the archive lies in build/demo/Data.
# It configures build/ with the "dev" preset, as tools/run-tests.sh does, so
# the test script run next goes on from what this one built.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset dev >/dev/null
cmake --build build --target wxVellum mkdemo vellum
rm -rf build/demo
build/bin/mkdemo build/demo
cd build/demo
exec ../bin/wxVellum Data/demo.MPQ

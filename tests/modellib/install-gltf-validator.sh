#!/bin/sh
# Installs the Khronos glTF validator (the npm package gltf-validator) into
# DIR for the model export tests, once per build folder. Without node or npm
# it says so and succeeds: the tests that need the validator then skip;
# unless VELLUM_REQUIRE_TOOLS=1 (tools/run-tests.sh, CI), where it fails.
# Usage: install-gltf-validator.sh DIR
set -eu
DIR=$1
VERSION=2.0.0-dev.3.10
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    if [ "${VELLUM_REQUIRE_TOOLS:-0}" = 1 ]; then
        echo "node or npm is not installed, and VELLUM_REQUIRE_TOOLS=1 asks for the glTF validator" >&2
        exit 1
    fi
    echo "node or npm is not installed: the glTF validator checks will be skipped"
    exit 0
fi
if grep -qs "\"version\": \"$VERSION\"" "$DIR/node_modules/gltf-validator/package.json"; then
    echo "gltf-validator $VERSION is installed in $DIR"
    exit 0
fi
mkdir -p "$DIR"
npm install --prefix "$DIR" --no-audit --no-fund --no-package-lock --loglevel=error "gltf-validator@$VERSION"
echo "gltf-validator $VERSION installed in $DIR"

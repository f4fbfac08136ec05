#!/usr/bin/env bash
# Installs the build into a new prefix and checks what a user gets there:
# the programs and the three libraries with their version links and public
# headers (and no other header); the programs find the libraries with no
# LD_LIBRARY_PATH; an outside CMake project finds each library with
# find_package, builds against it and runs.
#
#   install-and-use.sh BUILD_DIR CONSUMER_DIR GENERATOR CXX "CXX_FLAGS" BINDIR LIBDIR INCLUDEDIR [PROGRAM...]
# BINDIR, LIBDIR, INCLUDEDIR: the install folders, relative to the prefix.
# PROGRAM...: further programs the build installs (wxVellum when it is built).
set -euo pipefail
build=$1
consumer=$2
generator=$3
compiler=$4
flags=$5
bindir=$6
libdir=$7
includedir=$8
shift 8
programs=(vellum "$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
unset LD_LIBRARY_PATH

prefix=$(mktemp -d "${TMPDIR:-/tmp}/vellum-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "$*" >&2; exit 1; }
# Runs a command quietly; shows what it printed when it fails.
quiet() { local log; log=$("$@" 2>&1) || { echo "$log" >&2; return 1; }; }

root=$prefix/root
quiet cmake --install "$build" --prefix "$root" || fail "the install fails"

for library in Tincture:texlib Warbler:soundlib Figurant:modellib; do
  name=${library%%:*}
  folder=${library#*:}
  so=$root/$libdir/lib$name.so
  [ -L "$so" ] || fail "lib$name.so is not a link"
  soname=$(readlink "$so")
  [ -L "$root/$libdir/$soname" ] || fail "lib$name.so does not lead to its SOVERSION link, but to $soname"
  [ -f "$(readlink -f "$so")" ] || fail "lib$name.so leads nowhere"
  diff -r "$source_dir/$folder/include" "$root/$includedir/$name" >/dev/null ||
    fail "include/$name differs from $folder/include (public headers only)"
  [ -f "$root/$libdir/cmake/$name/${name}Config.cmake" ] || fail "no package config for $name"
done

for program in "${programs[@]}"; do
  [ -x "$root/$bindir/$program" ] || fail "$program is not installed"
  missing=$(ldd "$root/$bindir/$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$program misses libraries: $missing"
  for name in Tincture Warbler Figurant; do
    where=$(ldd "$root/$bindir/$program" | awk -v lib="lib$name.so" 'index($1, lib) == 1 { print $3 }')
    [ -z "$where" ] || [[ "$(readlink -f "$where")" == "$root"/* ]] || fail "$program loads lib$name from $where"
  done
done
"$root/$bindir/vellum" --help >/dev/null || fail "the installed vellum does not run"

quiet cmake -S "$consumer" -B "$prefix/consumer" -G "$generator" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_PREFIX_PATH="$root" ||
  fail "the outside project does not configure"
quiet cmake --build "$prefix/consumer" || fail "the outside project does not build"
mkdir -p "$prefix/scratch"
"$prefix/consumer/use_libraries" "$prefix/scratch"

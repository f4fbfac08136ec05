#!/usr/bin/env bash
# Checks that a shared library's dynamic symbol table holds its public
# classes and nothing else: every defined symbol that `nm -DC` lists is a
# member, the type information or the virtual table of one of CLASS..., and
# each CLASS is there.
#
#   check-exports.sh NM LIBRARY CLASS...
set -euo pipefail
nm=$1
library=$2
shift 2
[ $# -gt 0 ] || { echo "no public classes given for $library" >&2; exit 2; }

symbols=$("$nm" -DC --defined-only "$library" | cut -d' ' -f3-)
status=0
while IFS= read -r symbol; do
  [ -n "$symbol" ] || continue
  public=0
  for class in "$@"; do
    case "$symbol" in
      "$class::"* | "typeinfo for $class" | "typeinfo name for $class" | "vtable for $class") public=1 ;;
    esac
  done
  if [ "$public" = 0 ]; then
    echo "exported but not public: $symbol"
    status=1
  fi
done <<< "$symbols"
for class in "$@"; do
  grep -q "^$class::" <<< "$symbols" || {
    echo "public class not exported: $class"
    status=1
  }
done
[ "$status" = 0 ] && echo "$(basename "$library") exports $* only"
exit "$status"

#!/usr/bin/env bash
# Checks that no folder on the core's include path holds a wxWidgets header:
# neither the toolkit's own (a wx/ folder) nor, in the project's folders, one
# of ours that includes one.
#
#   core-without-wx.sh FILE SOURCE_DIR   (FILE: the include folders, one a line)
set -euo pipefail
list=$1
source_dir=$2
status=0
checked=0
while IFS= read -r dir; do
  checked=$((checked + 1))
  if [ -d "$dir/wx" ]; then
    echo "the toolkit's headers are on the core's include path: $dir"
    status=1
  fi
  case "$dir" in
    "$source_dir"/*)
      found=$(grep -lE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]wx/' "$dir"/*.h 2>/dev/null || true)
      if [ -n "$found" ]; then
        echo "wxWidgets headers on the core's include path:" $found
        status=1
      fi
      ;;
  esac
done < <(grep -v '^$' "$list" | sort -u)
[ "$checked" -gt 0 ] || { echo "no include folders in $list" >&2; exit 2; }
[ "$status" = 0 ] && echo "$checked include folders of the core, none with a wxWidgets header"
exit "$status"

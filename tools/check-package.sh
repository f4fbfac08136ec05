#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks it as
# a user's machine would take it: its contents and dependencies, then
# `apt-get install ./vellum_*.deb`, the installed `vellum --help`, the
# installed desktop entry and MIME types; then removes the package and
# whatever it pulled in, so the machine is as before.
#   check-package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${Status}' vellum 2>/dev/null | grep -q "install ok installed"; then
  fail "a vellum package is installed already; this check would replace it"
fi

out=$(mktemp -d "${TMPDIR:-/tmp}/vellum-package-XXXXXX")
chmod 755 "$out"   # apt's sandbox user reads the package from here
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    "${sudo_cmd[@]}" apt-get purge -y -qq vellum >/dev/null || true
  fi
  rm -rf "$out"
}
trap cleanup EXIT

cmake --build "$build" -j "$(nproc)" >/dev/null
(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >cpack.log 2>&1) ||
  { cat "$out/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$out"/vellum_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no vellum_*.deb"
deb=${debs[0]}
echo "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

# Contents: both programs, the three libraries, desktop entry, icons, MIME
# package, manual pages.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/vellum ./usr/bin/wxVellum \
            ./usr/share/applications/wxvellum.desktop ./usr/share/mime/packages/vellum.xml \
            ./usr/share/icons/hicolor/scalable/apps/wxvellum.svg \
            ./usr/share/icons/hicolor/16x16/apps/wxvellum.png ./usr/share/icons/hicolor/256x256/apps/wxvellum.png \
            ./usr/share/man/man1/vellum.1.gz ./usr/share/man/man1/wxVellum.1.gz; do
  grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
for library in Tincture Warbler Figurant; do
  grep -q "^./usr/lib/.*lib$library\.so\.[0-9]" <<<"$contents" || fail "the package lacks lib$library"
done
if grep -q "^./usr/local/\|^./home/\|^./tmp/" <<<"$contents"; then
  fail "the package holds files outside /usr"
fi

# Dependencies from dpkg-shlibdeps (the toolkit and the archive library at
# least) and the libraries loaded when first used.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libwxgtk3.2 libstorm libc6 libsndfile1 libsdl2 libegl1; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
echo "Depends: $depends"

before=$(dpkg-query -W -f='${Package}\n' | sort)
"${sudo_cmd[@]}" apt-get install -y -qq "$deb" >"$out/apt.log" 2>&1 || { cat "$out/apt.log" >&2; fail "apt-get install"; }
installed=1
pulled=$(comm -13 <(echo "$before") <(dpkg-query -W -f='${Package}\n' | sort) | grep -vx vellum || true)

help=$(env -i PATH=/usr/bin:/bin /usr/bin/vellum --help) || fail "the installed vellum --help fails"
grep -q "^usage: vellum COMMAND" <<<"$help" || fail "the installed vellum --help says: $help"
ldd /usr/bin/wxVellum | grep -q "not found" && fail "the installed wxVellum misses a library"
desktop-file-validate /usr/share/applications/wxvellum.desktop || fail "the installed desktop entry"
# The package's trigger has rebuilt the system's MIME database.
printf 'MPQ\032 header' > "$out/Sample.MPQ"
type=$(gio info -a standard::content-type "$out/Sample.MPQ" | sed -n 's/.*standard::content-type: //p')
[ "$type" = application/x-mpq ] || fail "the installed MIME database says $type for an .MPQ archive"
man -w wxVellum >/dev/null || fail "man does not find the installed wxVellum page"

"${sudo_cmd[@]}" apt-get purge -y -qq vellum >/dev/null
installed=0
if [ -n "$pulled" ]; then
  "${sudo_cmd[@]}" apt-get purge -y -qq $pulled >/dev/null
fi
after=$(dpkg-query -W -f='${Package}\n' | sort)
[ "$before" = "$after" ] || fail "the machine's packages differ after the removal: $(diff <(echo "$before") <(echo "$after"))"
[ ! -e /usr/bin/vellum ] || fail "/usr/bin/vellum is left after the removal"
echo "package checks pass"

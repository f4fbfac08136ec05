#!/usr/bin/env bash
# Builds the Debian packages from debian/ (dpkg-buildpackage, one release
# build, no tests: the other stages run them) and checks them as a Debian
# maintainer and a user's machine would take them: lintian with no error and
# no warning, their contents and dependencies, then `apt-get install` of all
# five, the installed programs, libraries, desktop entry and MIME types; then
# removes them and whatever they pulled in, so the machine is as before.
#   check-package.sh [OUT_DIR]   (default: a temporary folder, removed after)
# The packages are built from a copy of the tracked and new files of the
# working tree, so no build output lands beside the sources.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "FAIL: $*" >&2; exit 1; }
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
packages=(vellum libfigurant0 libtincture0 libwarbler0 vellum-dev)

for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if grep -q "install ok installed" <<<"$status"; then
    fail "$package is installed already; this check would replace it"
  fi
done

keep_out=0
if [ $# -ge 1 ]; then
  out=$(mkdir -p "$1" && cd "$1" && pwd); keep_out=1
else
  out=$(mktemp -d "${TMPDIR:-/tmp}/vellum-package-XXXXXX")
fi
chmod 755 "$out"   # apt's sandbox user reads the packages from here
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    "${sudo_cmd[@]}" apt-get purge -y -qq "${packages[@]}" >/dev/null || true
  fi
  [ "$keep_out" = 1 ] || rm -rf "$out"
}
trap cleanup EXIT

rm -rf "$out/vellum"
mkdir -p "$out/vellum"
git ls-files -z --cached --others --exclude-standard |
  (cd "$(git rev-parse --show-toplevel)" && xargs -0 tar -c --no-recursion -f - 2>/dev/null) |
  tar -x -C "$out/vellum"
(cd "$out/vellum" &&
  DEB_BUILD_OPTIONS="nocheck parallel=${PACKAGE_JOBS:-$(nproc)}" \
    dpkg-buildpackage -b -us -uc >"$out/build.log" 2>&1) ||
  { tail -n 60 "$out/build.log" >&2; fail "dpkg-buildpackage -b"; }
changes=("$out"/vellum_*.changes)
[ -f "${changes[0]}" ] || fail "dpkg-buildpackage made no .changes file"
debs=()
for package in "${packages[@]}"; do
  found=("$out/${package}_"*.deb)
  [ -f "${found[0]}" ] || fail "dpkg-buildpackage made no $package package"
  debs+=("${found[0]}")
  echo "built $(basename "${found[0]}") ($(du -k "${found[0]}" | cut -f1) KiB)"
done

# lintian: informational tags may stay, errors and warnings may not.
lintian --fail-on error,warning --tag-display-limit 0 "${debs[@]}" >"$out/lintian.log" 2>&1 ||
  { cat "$out/lintian.log" >&2; fail "lintian finds errors or warnings"; }
[ ! -s "$out/lintian.log" ] || { echo "lintian says:"; cat "$out/lintian.log"; }

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
contents() { dpkg-deb -c "$out/$1_"*.deb | awk '{print $6}'; }
expect() {  # PACKAGE PATH...
  local package=$1 list; shift
  list=$(contents "$package")
  for path in "$@"; do
    grep -qx "$path" <<<"$list" || fail "$package lacks $path"
  done
  if grep -q "^./usr/local/\|^./home/\|^./tmp/" <<<"$list"; then
    fail "$package holds files outside /usr"
  fi
}
expect vellum ./usr/bin/vellum ./usr/bin/wxVellum \
  ./usr/share/applications/wxvellum.desktop ./usr/share/mime/packages/vellum.xml \
  ./usr/share/icons/hicolor/scalable/apps/wxvellum.svg \
  ./usr/share/icons/hicolor/16x16/apps/wxvellum.png ./usr/share/icons/hicolor/256x256/apps/wxvellum.png \
  ./usr/share/man/man1/vellum.1.gz ./usr/share/man/man1/wxVellum.1.gz \
  ./usr/share/doc/vellum/copyright
for library in Figurant Tincture Warbler; do
  lower=$(tr '[:upper:]' '[:lower:]' <<<"$library")
  # The package's name follows the library's SONAME.
  rm -rf "$out/unpacked" && dpkg-deb -x "$out/lib${lower}0_"*.deb "$out/unpacked"
  soname=$(objdump -p "$out/unpacked/usr/lib/$multiarch/lib$library.so.0" | awk '/SONAME/ {print $2}')
  [ "$soname" = "lib$library.so.0" ] || fail "lib${lower}0 holds lib$library.so.0 with SONAME '$soname'"
  expect "lib${lower}0" "./usr/lib/$multiarch/lib$library.so.0"
  expect vellum-dev "./usr/lib/$multiarch/lib$library.so" "./usr/include/$library/" \
    "./usr/lib/$multiarch/cmake/$library/${library}Config.cmake"
  grep -q "lib$library" <<<"$(contents vellum)" && fail "vellum holds lib$library itself"
done

# Dependencies from dpkg-shlibdeps (the toolkit, the archive library and our
# own library packages) and the libraries loaded when first used.
depends=$(dpkg-deb -f "$out/vellum_"*.deb Depends)
for needed in libwxgtk3.2 libstorm libc6 libfigurant0 libtincture0 libwarbler0 libegl1; do
  grep -q "$needed" <<<"$depends" || fail "vellum's Depends lacks $needed: $depends"
done
echo "vellum Depends: $depends"
depends=$(dpkg-deb -f "$out/libwarbler0_"*.deb Depends)
for needed in libsndfile1 libsdl2; do
  grep -q "$needed" <<<"$depends" || fail "libwarbler0's Depends lacks $needed: $depends"
done

before=$(dpkg-query -W -f='${Package}\n' | sort)
"${sudo_cmd[@]}" apt-get install -y -qq "${debs[@]}" >"$out/apt.log" 2>&1 || { cat "$out/apt.log" >&2; fail "apt-get install"; }
installed=1
pulled=$(comm -13 <(echo "$before") <(dpkg-query -W -f='${Package}\n' | sort) |
         grep -vxF -f <(printf '%s\n' "${packages[@]}") || true)

help=$(env -i PATH=/usr/bin:/bin /usr/bin/vellum --help) || fail "the installed vellum --help fails"
grep -q "^usage: vellum COMMAND" <<<"$help" || fail "the installed vellum --help says: $help"
for program in /usr/bin/vellum /usr/bin/wxVellum; do
  # Outputs are taken whole before grep -q looks: with pipefail, a grep that
  # stops at its match would fail the writer (SIGPIPE) and the check with it.
  libraries=$(ldd "$program")
  grep -q "not found" <<<"$libraries" && fail "the installed $program misses a library"
  grep -Eq "libFigurant.so.0 => (/usr)?/lib/$multiarch/" <<<"$libraries" ||
    fail "$program does not find libFigurant in /usr/lib/$multiarch: $libraries"
  grep -q "R.*PATH" <<<"$(readelf -d "$program")" && fail "$program keeps an RPATH"
done
grep -q "libTincture.so.0 " <<<"$(ldconfig -p)" || fail "ldconfig does not know libTincture.so.0"
desktop-file-validate /usr/share/applications/wxvellum.desktop || fail "the installed desktop entry"
# The packages' triggers have rebuilt the system's MIME database.
printf 'MPQ\032 header' > "$out/Sample.MPQ"
type=$(gio info -a standard::content-type "$out/Sample.MPQ" | sed -n 's/.*standard::content-type: //p')
[ "$type" = application/x-mpq ] || fail "the installed MIME database says $type for an .MPQ archive"
man -w wxVellum >/dev/null || fail "man does not find the installed wxVellum page"

# An outside program builds against the installed development files.
mkdir -p "$out/consumer"
cat >"$out/consumer/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(consumer CXX)
set(CMAKE_CXX_STANDARD 17)
find_package(Tincture REQUIRED)
find_package(Figurant REQUIRED)
find_package(Warbler REQUIRED)
add_executable(consumer main.cpp)
target_link_libraries(consumer Tincture::Tincture Figurant::Figurant Warbler::Warbler)
CMAKE
cat >"$out/consumer/main.cpp" <<'CPP'
#include <BLP2PNGObject.h>
#include <ModelObject.h>
#include <DSoundObject.h>
int main() { return 0; }
CPP
(cmake -S "$out/consumer" -B "$out/consumer/build" -G Ninja >"$out/consumer.log" 2>&1 &&
 cmake --build "$out/consumer/build" >>"$out/consumer.log" 2>&1 && "$out/consumer/build/consumer") ||
  { cat "$out/consumer.log" >&2; fail "a program using the installed vellum-dev does not build or run"; }

"${sudo_cmd[@]}" apt-get purge -y -qq "${packages[@]}" >/dev/null
installed=0
if [ -n "$pulled" ]; then
  "${sudo_cmd[@]}" apt-get purge -y -qq $pulled >/dev/null
fi
after=$(dpkg-query -W -f='${Package}\n' | sort)
[ "$before" = "$after" ] || fail "the machine's packages differ after the removal: $(diff <(echo "$before") <(echo "$after"))"
[ ! -e /usr/bin/vellum ] || fail "/usr/bin/vellum is left after the removal"
[ ! -e "/usr/lib/$multiarch/libFigurant.so.0" ] || fail "libFigurant.so.0 is left after the removal"
echo "package checks pass"

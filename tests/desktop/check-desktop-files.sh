#!/usr/bin/env bash
# Checks the desktop files with the tools the desktop uses: the menu entry
# with desktop-file-validate, the MIME package by building a MIME database
# from it and asking GIO (what file managers ask) for the type of archives
# named in any case and of nameless ones by their first bytes; the icon's
# PNG sizes; the manual pages with man's own warnings; the AppStream
# metainfo with appstreamcli, against the desktop entry and the screenshot.
#   check-desktop-files.sh SOURCE_DESKTOP_DIR BUILD_DESKTOP_DIR
set -euo pipefail
src=$1
built=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate update-mime-database gio xmllint man python3 appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done

out=$(desktop-file-validate "$src/wxvellum.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
grep -qx 'Exec=wxVellum %f' "$src/wxvellum.desktop" || fail "the entry does not start wxVellum with the file"

xmllint --noout "$src/vellum-mime.xml" || fail "the MIME package is not well-formed XML"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vellum-desktop-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/share/mime/packages"
cp "$src/vellum-mime.xml" "$tmp/share/mime/packages/vellum.xml"
update-mime-database "$tmp/share/mime" || fail "update-mime-database refuses the package"
# Every type the menu entry claims is one the package declares.
for type in $(sed -n 's/^MimeType=//p' "$src/wxvellum.desktop" | tr ';' ' '); do
  grep -q "type=\"$type\"" "$src/vellum-mime.xml" || fail "the entry claims $type, which no package declares"
done

mkdir "$tmp/files"
printf 'MPQ\032 header' > "$tmp/files/common.MPQ"
printf 'MPQ\032 header' > "$tmp/files/patch.mpq"
printf 'MPQ\032 header' > "$tmp/files/Expansion.Mpq"
printf 'HM3W map' > "$tmp/files/Map.w3x"
printf 'HM3W map' > "$tmp/files/Old.W3M"
printf 'MPQ\032 header' > "$tmp/files/nameless"
printf 'MPQ\033 user data' > "$tmp/files/userdata"
printf 'BLP2 texture' > "$tmp/files/Skin.BLP"
printf 'BLP1 texture' > "$tmp/files/blp-nameless"
printf 'MD20 model' > "$tmp/files/Cube.m2"
expect() {
  local type
  type=$(XDG_DATA_HOME="$tmp/share" gio info -a standard::content-type "$tmp/files/$1" |
         sed -n 's/.*standard::content-type: //p')
  [ "$type" = "$2" ] || fail "$1 is $type, not $2"
}
expect common.MPQ application/x-mpq
expect patch.mpq application/x-mpq
expect Expansion.Mpq application/x-mpq
expect Map.w3x application/x-warcraft3-map
expect Old.W3M application/x-warcraft3-map
expect nameless application/x-mpq
expect userdata application/x-mpq
expect Skin.BLP image/x-blp
expect blp-nameless image/x-blp
expect Cube.m2 model/x-m2

python3 - "$built/icons" <<'PY' || fail "the icon's PNG sizes"
import struct, sys
for size in (16, 22, 24, 32, 48, 64, 128, 256):
    path = f"{sys.argv[1]}/{size}x{size}/apps/wxvellum.png"
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is not a PNG")
    width, height = struct.unpack(">II", head[16:24])
    if (width, height) != (size, size):
        sys.exit(f"{path} is {width}x{height}")
PY

for page in "$src"/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot show $page"
  [ -z "$warnings" ] || fail "$page: $warnings"
done
metainfo=$src/io.github.vellum_viewer.wxvellum.metainfo.xml
out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
python3 - "$metainfo" "$src/wxvellum.desktop" "$src/../docs/screenshot.png" <<'PY' || fail "the metainfo and the desktop entry disagree"
import struct, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
entry = dict(line.split("=", 1) for line in open(sys.argv[2]) if "=" in line)
assert root.findtext("launchable") == "wxvellum.desktop", "the launchable is not the desktop entry"
claimed = {t for t in entry["MimeType"].strip().split(";") if t}
provided = {m.text for m in root.iter("mediatype")}
assert claimed == provided, f"the entry claims {claimed}, the metainfo provides {provided}"
assert {b.text for b in root.iter("binary")} == {"wxVellum", "vellum"}, "the binaries provided"
assert root.find("content_rating").get("type") == "oars-1.1", "no OARS 1.1 content rating"
image = root.find("screenshots/screenshot/image")
with open(sys.argv[3], "rb") as f:
    width, height = struct.unpack(">II", f.read(24)[16:24])
assert image.text.endswith("/docs/screenshot.png"), image.text
assert (int(image.get("width")), int(image.get("height"))) == (width, height), \
    f"the screenshot is {width}x{height}, the metainfo says {image.get('width')}x{image.get('height')}"
PY
echo "desktop files pass"

#!/bin/bash
# Time from a window manager's close of the main window (Alt+F4 under
# openbox, as a user's click on the title bar's close box) or File > Exit
# (Ctrl+Q) to the end of the wxVellum process, on the demo archive, with a
# fresh settings folder. Usage: bench/gui/close.sh [BUILD_DIR]
# OPEN=PATH opens that archive or data folder instead (a whole client: the
# tree and the index of a million names go with the window), SETTLE=SECONDS
# how long it is given to open (default 2).
# Prints "close_KEY SECONDS" lines, the best of ROUNDS runs; target: 0.3 s.
set -eu
BUILD=${1:-build}
ROUNDS=${ROUNDS:-3}
BIN=$(cd "$BUILD/bin" && pwd)
for tool in wxVellum mkdemo; do
    [ -x "$BIN/$tool" ] || { echo "close.sh: $BIN/$tool is not built" >&2; exit 1; }
done
for tool in xvfb-run openbox xdotool bc; do
    command -v "$tool" >/dev/null || { echo "close.sh: $tool is missing" >&2; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vellum-bench-close-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$BIN/mkdemo" "$WORK/demo" >/dev/null

# One run inside its own X server: start, wait for the window, close, time.
cat > "$WORK/once.sh" <<'ONCE'
#!/bin/bash
BIN=$1 WORK=$2 KEY=$3 TARGET=$4 SETTLE=$5
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config
rm -rf "$HOME"; mkdir -p "$HOME"
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
cd "$WORK/demo"
"$BIN/wxVellum" "$TARGET" >/dev/null 2>&1 &
app=$!
for i in $(seq 100); do
    win=$(xdotool search --pid $app --onlyvisible 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
done
sleep "$SETTLE"
xdotool windowactivate --sync "$win" >/dev/null 2>&1
sleep 0.3
start=$(date +%s.%N)
xdotool key "$KEY"
for i in $(seq 1000); do kill -0 $app 2>/dev/null || break; sleep 0.01; done
end=$(date +%s.%N)
kill -9 $app 2>/dev/null && echo "close.sh: still running 10 s after $KEY" >&2
kill $wm 2>/dev/null
echo "$end - $start" | bc -l
ONCE
chmod +x "$WORK/once.sh"

for key in alt+F4 ctrl+q; do
    best=""
    for r in $(seq "$ROUNDS"); do
        t=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$WORK/once.sh" "$BIN" "$WORK" "$key" "${OPEN:-Data/demo.MPQ}" "${SETTLE:-2}")
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    printf 'close_%s %.3f\n' "$key" "$best"
done

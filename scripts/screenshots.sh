#!/usr/bin/env bash
# Writes PNGs of the menu and of a level of each floor after a few seconds of bot play, in a
# 1280x720 virtual screen:  scripts/screenshots.sh OUT   (SKARVEL_BIN picks another build)
# The floors open as a player opens them: the bot first plays the campaign headless on the save.
set -euo pipefail
OUT=${1:?usage: scripts/screenshots.sh OUT}
BIN=${SKARVEL_BIN:-build/apps/skarvel/skarvel}
mkdir -p "$OUT"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
shot() {
    local name=$1
    shift
    xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --data-dir "$DATA" "$@" --screenshot "$OUT/$name.png" >/dev/null
    echo "$OUT/$name.png"
}
shot menu --frames 120
"$BIN" --headless --data-dir "$DATA" --play A1 --bot --campaign --seed 1 >/dev/null 2>&1 || true
for floor in A B C D E F; do
    shot "floor-$floor" --play "${floor}1" --bot --frames "${FRAMES:-480}"
done

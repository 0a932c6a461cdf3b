#!/usr/bin/env bash
# Writes PNGs of the menu, of a level of each floor after a few seconds of bot play, of the
# character screen and of a result screen, in a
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
# The character screen, reached as a player reaches it: the popups of a returning player's menu
# answered, then the RUNNERS button (xdotool and imagemagick's import drive and grab the screen).
# The result screen, after its offer is closed.
look() {
    local name=$1 steps=$2
    shift 2
    xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
        "$0" "$@" >/dev/null 2>&1 & game=$!
        sleep 6
        xdotool windowfocus "$(xdotool search --onlyvisible --name Skarvel | head -1)"
        for step in '"$steps"'; do
            case $step in
                s*) sleep "${step#s}" ;;
                c*) xy=${step#c}; xdotool mousemove "${xy%,*}" "${xy#*,}"; sleep 0.4; xdotool mousedown 1; sleep 0.3; xdotool mouseup 1 ;;
            esac
        done
        import -window root "'"$OUT/$name.png"'"
        kill $game' "$BIN" --data-dir "$DATA" --ads rewarded "$@"
    echo "$OUT/$name.png"
}
look character "s2 c790,460 s2 c1110,200 s2 c790,460 s2 c735,500 s4"
look result "s6 c640,530 s3" --scene FinishLevel

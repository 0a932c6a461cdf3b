#!/usr/bin/env bash
# The windowed frame budget, measured the way a player with a software-GL laptop sees it: both
# games in one Xvfb screen at 1280x720 on Mesa's llvmpipe, each pinned to the same two cores.
#
#   bench/frame/run_frame_bench.sh [BUILD_DIR] [--no-peer] [--quality=low,medium,high|all]
#
# For Skarvel it reports the launch (exec to the end of the first presented frame, best and median
# of 5), the peak RSS, and for the menu (fresh save) and a busy level (bot playing it): fps, P50 and
# P99 frame time, the share of frames over 18.2 ms and CPU per frame; and the level load (the frame
# that carries the tile press's load). The peer (Neverball, installed from Debian here) is timed by
# the same probe: a preloaded shim that logs every SDL_GL_SwapWindow, so both are measured alike.
# --quality runs the menu and the level once at each look named (the game's --quality flag);
# without it they run at the look the game picks itself.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$here/build"
peer=1
qualities=""
for a in "$@"; do
  case "$a" in
    --no-peer) peer=0 ;;
    --quality=*) qualities="${a#--quality=}"; [[ "$qualities" == all ]] && qualities=low,medium,high ;;
    *) build="$(cd "$a" && pwd)" ;;
  esac
done
game="$build/apps/skarvel/skarvel"
[[ -x "$game" ]] || { echo "no game at $game (build it first)" >&2; exit 1; }
cores="${BENCH_CORES:-0,1}"
level="${BENCH_LEVEL:-C8}"
menu_frames="${BENCH_MENU_FRAMES:-600}"
level_frames="${BENCH_LEVEL_FRAMES:-1200}"
# Extra arguments for every run of ours, e.g. BENCH_ARGS="--quality low".
read -r -a extra <<< "${BENCH_ARGS:-}"

need=()
for p in xvfb libgl1-mesa-dri sqlite3 gcc; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if (( peer )) && ! command -v neverball >/dev/null && [[ ! -x /usr/games/neverball ]]; then need+=(neverball); fi
if (( ${#need[@]} )); then
  sudo_cmd=(); [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

work="$(mktemp -d)"
xpid=""
cleanup() { [[ -n "$xpid" ]] && kill "$xpid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
gcc -O2 -shared -fPIC -o "$work/swap_log.so" "$here/bench/frame/swap_log.c" -ldl

display=":$(( 200 + $$ % 700 ))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
sleep 1
export DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
# No sound card in a bench box: SDL's dummy device still runs the mixer, as a real one would.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# run NAME DATA_DIR ARGS...: one game run with the probe; leaves $work/NAME.log (frames),
# $work/NAME.start (monotonic seconds at exec) and $work/NAME.rss (peak KB).
run() {
  local name="$1"; shift
  python3 - "$work/$name" "$@" <<'PY'
import os, subprocess, sys, time
out, cmd = sys.argv[1], sys.argv[2:]
env = dict(os.environ, SWAP_LOG=out + ".log", LD_PRELOAD=os.path.dirname(out) + "/swap_log.so")
start = time.clock_gettime(time.CLOCK_MONOTONIC)
p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, status, usage = os.wait4(p.pid, 0)
open(out + ".start", "w").write("%.6f\n" % start)
open(out + ".rss", "w").write("%d\n" % usage.ru_maxrss)
PY
}

fresh() { local d; d="$(mktemp -d -p "$work")"; echo "$d"; }

# A save that has reached the last floor, so any level's tile can be pressed.
unlocked() {
  local d; d="$(fresh)"
  "$game" --headless --data-dir "$d" --frames 2 >/dev/null 2>&1
  # Rows without a checksum (the last column) are taken as an older save's and summed on the next save.
  sqlite3 "$d/settings.db" "insert or replace into prefs (key, type, ival) values('Level',0,44);
                            insert or replace into prefs (key, type, ival) values('NbEssai',0,100);"
  echo "$d"
}

pin=(taskset -c "$cores")
for i in 1 2 3 4 5; do run "launch$i" "${pin[@]}" "$game" --data-dir "$(fresh)" --frames 1 "${extra[@]}"; done
qlist=("")
[[ -n "$qualities" ]] && IFS=, read -ra qlist <<< "$qualities"
for q in "${qlist[@]}"; do
  qarg=(); [[ -n "$q" ]] && qarg=(--quality "$q")
  run "menu$q" "${pin[@]}" "$game" --data-dir "$(fresh)" "${qarg[@]}" --frames "$menu_frames" "${extra[@]}"
  run "level$q" "${pin[@]}" "$game" --data-dir "$(unlocked)" "${qarg[@]}" --play "$level" --bot --frames "$level_frames" "${extra[@]}"
done
if (( peer )); then
  nb="$(command -v neverball || echo /usr/games/neverball)"
  for i in 1 2 3; do
    HOME="$(fresh)" run "peer_launch$i" timeout 6 "${pin[@]}" "$nb"
  done
  HOME="$(fresh)" run peer_menu timeout 12 "${pin[@]}" "$nb"
fi

python3 - "$work" "$peer" "$level" "${qlist[@]}" <<'PY'
import statistics, sys
work, peer, level, qualities = sys.argv[1], sys.argv[2] == "1", sys.argv[3], sys.argv[4:]

def frames(name):
    rows = [tuple(map(float, l.split())) for l in open(f"{work}/{name}.log") if l.strip()]
    return rows, float(open(f"{work}/{name}.start").read()), int(open(f"{work}/{name}.rss").read())

def launch(prefix, n):
    ms = []
    for i in range(1, n + 1):
        try:
            rows, start, _ = frames(f"{prefix}{i}")
            ms.append((rows[0][0] - start) * 1000)
        except (OSError, IndexError):
            pass
    return ms

def pct(v, q):
    v = sorted(v)
    return v[min(len(v) - 1, int(round(q * (len(v) - 1))))]

def pace(rows):
    gaps = [(b[0] - a[0]) * 1000 for a, b in zip(rows, rows[1:])]
    secs = rows[-1][0] - rows[0][0]
    return {"fps": len(gaps) / secs if secs > 0 else 0, "p50": pct(gaps, 0.5), "p99": pct(gaps, 0.99),
            "late": 100.0 * sum(g > 18.2 for g in gaps) / len(gaps),
            "cpu": (rows[-1][1] - rows[0][1]) * 1000 / len(gaps)}

def show(label, p):
    print(f"{label:<22} {p['fps']:6.1f} fps  P50 {p['p50']:5.1f} ms  P99 {p['p99']:5.1f} ms  "
          f">18.2 ms {p['late']:4.1f} %  CPU {p['cpu']:5.1f} ms/frame")

ours = launch("launch", 5)
print(f"launch (exec to first frame)  best {min(ours):.0f} ms  median {statistics.median(ours):.0f} ms")
for q in qualities:
    if q:
        print(f"--- quality {q}")
    menu, _, menu_rss = frames("menu" + q)
    lv, _, level_rss = frames("level" + q)
    print(f"peak RSS                      menu {menu_rss / 1024:.0f} MB  level {level_rss / 1024:.0f} MB")
    m = pace(menu[60:])
    show("menu (fresh save)", m)
    # The level load is the frame that carries it: the longest of the first seconds after the press.
    early = [((b[0] - a[0]) * 1000, i) for i, (a, b) in enumerate(zip(lv[:240], lv[1:241]))]
    load, at = max(early)
    print(f"level load ({level})          {load:.0f} ms")
    show(f"level {level} (bot)", pace(lv[at + 30:]))
if peer:
    theirs = launch("peer_launch", 3)
    pm, _, peer_rss = frames("peer_menu")
    p = pace(pm[30:])
    print()
    print(f"peer launch                   best {min(theirs):.0f} ms  median {statistics.median(theirs):.0f} ms")
    print(f"peer peak RSS                 {peer_rss / 1024:.0f} MB")
    show("peer menu", p)
    print()
    print(f"ratios (ours / peer): launch {statistics.median(ours) / statistics.median(theirs):.2f}  "
          f"RSS {max(menu_rss, level_rss) / peer_rss:.2f}  menu fps {m['fps'] / p['fps']:.2f}  "
          f"menu P99 {m['p99'] / p['p99']:.2f}")
PY

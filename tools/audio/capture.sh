#!/bin/bash
# Records what a player of story one's level 1 hears, through SDL's disk audio driver, for
# tools/audio/levels.py: the level in the window under a virtual X server, the rifle fired SHOTS times by
# real clicks (the first click captures the mouse), then the player stands still while the guards shoot.
#
#   tools/audio/capture.sh OUT.raw [SECONDS] [SHOTS]     (defaults: 40 s, 8 shots)
#
# Needs xvfb-run and xdotool; uses a fresh data folder, so the player's own progress is never touched.
set -euo pipefail

play() {
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" "$game" --story 1 --level 1 --size 1280x720 \
    --data-dir "$data" >"$data/log" 2>&1 &
  local pid=$!
  sleep 6
  xdotool mousemove 640 360 click 1
  sleep 1
  for _ in $(seq 1 "$shots"); do
    xdotool mousedown 1
    sleep 0.05
    xdotool mouseup 1
    sleep 1.2
  done
  sleep "$((seconds > 7 + shots ? seconds - 7 - shots : 1))"
  kill "$pid"
  wait "$pid" || true
}
# Inside the X server: play and exit.
if [ "${1:-}" = --inside ]; then
  out=$2 seconds=$3 shots=$4 game=$5 data=$6
  play
  exit 0
fi

out=${1:?usage: capture.sh OUT.raw [SECONDS] [SHOTS]}
seconds=${2:-40}
shots=${3:-8}
here=$(cd "$(dirname "$0")/../.." && pwd)
game=${LONGSHOT:-$here/build/longshot}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
rm -f "$out"
xvfb-run -a -s '-screen 0 1280x720x24' "$0" --inside "$out" "$seconds" "$shots" "$game" "$data"
grep -q "audio: disk device" "$data/log" || { echo "capture.sh: the game opened no disk audio device" >&2; exit 1; }
echo "capture.sh: wrote $out"

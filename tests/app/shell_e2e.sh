#!/usr/bin/env bash
# The real player against the demo panel with a saved account, driven by keys only: the intro
# skipped, the loading view, the home page, a movie played for a while and left, then the home page again with
# "Seguir Viendo" and the carousel on a sponsor slide. Screenshots go to the given folder.
# Arguments: the player, the demo panel, the demo sign-in tool, the folder for screenshots.
set -euo pipefail
player=$1
panel=$2
signin=$3
shots=$4
mkdir -p "$shots"

work=$(mktemp -d)
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

"$panel" --port 0 >"$work/panel.out" 2>"$work/panel.log" &
pids+=($!)
base=""
for _ in $(seq 100); do
  base=$(head -n1 "$work/panel.out" 2>/dev/null || true)
  [ -n "$base" ] && break
  sleep 0.1
done
[ -n "$base" ] || { echo "the demo panel did not start"; cat "$work/panel.log"; exit 1; }
"$signin" "$base"

"$player" --vendor-endpoint "$base" --panel-server "$base" --placeholder-image-endpoint "$base" \
  --image-proxy-endpoint "$base" >"$work/player.log" 2>&1 &
pids+=($!)
wid=""
for _ in $(seq 200); do
  wid=$(xdotool search --onlyvisible --name '^VelMora Player$' 2>/dev/null | head -n1 || true)
  [ -n "$wid" ] && break
  sleep 0.05
done
[ -n "$wid" ] || { echo "no player window"; cat "$work/player.log"; exit 1; }

# Keys go to the focused window, the player's, as a keyboard's would.
key() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.25
  done
}

# The intro first; Enter on "Saltar" skips it.
sleep 2
import -window root "$shots/intro.png"
key Return
sleep 1.5
import -window root "$shots/shell-loading.png"
# The bar takes about five seconds to fill.
sleep 6

# Down to the events rail, Down past the empty "Seguir Viendo" to the first movie category, the
# third card (a long movie), then play it for a while and leave through the exit question.
key Down Down Right Right Return
sleep 14
key Escape
sleep 0.5
key Return
sleep 2

# Up to the carousel (through "Seguir Viendo" and the events), back to its first slide, then to
# the sixth: the first sponsor slide after five featured ones.
key Up Up Up Left Left Left Left Left Left Left Left Left Left Right Right Right Right Right
sleep 1.2
import -window root "$shots/shell-home.png"

# Pictures the demo panel breaks on purpose log their own errors; anything else from QML fails.
if grep -iE 'qml.*error|ReferenceError|TypeError|is not defined' "$work/player.log" |
    grep -v 'QQuickImage'; then
  exit 1
fi
echo "shell e2e: 1 passed, 0 failed"

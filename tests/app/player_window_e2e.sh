#!/usr/bin/env bash
# The real player on an X server: its window carries the title, ends maximised, and a screenshot
# of it is kept. Arguments: the player executable, the folder for screenshots.
set -euo pipefail
player=$1
shots=$2
mkdir -p "$shots"
log=$(mktemp)
# A data folder of its own: no saved account, so the signed-out page.
export XDG_DATA_HOME=$(mktemp -d)
"$player" >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$log" "$XDG_DATA_HOME"' EXIT

wid=""
for _ in $(seq 200); do
  wid=$(xdotool search --onlyvisible --name '^VelMora Player$' 2>/dev/null | head -n1 || true)
  [ -n "$wid" ] && xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT && break
  sleep 0.05
done
if [ -z "$wid" ]; then
  echo "no player window"; cat "$log"; exit 1
fi
state=$(xprop -id "$wid" _NET_WM_STATE)
echo "$state"
grep -q _NET_WM_STATE_MAXIMIZED_VERT <<<"$state"
grep -q _NET_WM_STATE_MAXIMIZED_HORZ <<<"$state"
# Focused: the active window is the player's.
active=$(xdotool getactivewindow 2>/dev/null || true)
[ "$active" = "$wid" ] || { echo "window not focused ($active vs $wid)"; exit 1; }
sleep 0.5
import -window root "$shots/player-start.png"
kill $pid
wait $pid 2>/dev/null || true
if grep -qiE 'qml.*error|ReferenceError|TypeError' "$log"; then
  cat "$log"; exit 1
fi
echo "window e2e: 1 passed, 0 failed"

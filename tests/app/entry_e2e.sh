#!/usr/bin/env bash
# A new subscriber's first start, by keys only, against the demo panel with an empty data folder:
# intro, sign-in screen with the terms read by Arrow Down and accepted with Enter, demo/demo typed,
# the main shell. A second start of the same binary goes from the intro to the shell without
# signing in. Screenshots intro.png, terms.png and login.png go to the given folder.
# Arguments: the player, the demo panel, the folder for screenshots.
set -euo pipefail
player=$1
panel=$2
shots=$3
mkdir -p "$shots"

source "$(dirname "$0")/../support/demo-session.sh"
start_demo_panel "$panel"

# First start: the intro plays out by itself.
start_player "$work/first.log"
sleep 2
import -window root "$shots/intro.png"
wait_for_line "$work/first.log" "showing the sign-in screen"
sleep 1.5
import -window root "$shots/terms.png"
# Arrow Down reads the notice to its end and then reaches "Aceptar y Continuar".
key Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down
key Return
sleep 0.8
# The user field has the focus 300 ms after the acceptance.
xdotool type --delay 60 "demo"
key Down
xdotool type --delay 60 "demo"
sleep 0.3
import -window root "$shots/login.png"
key Down Return
wait_for_line "$work/first.log" "showing the main shell"
sleep 1
kill "$player_pid"
wait "$player_pid" 2>/dev/null || true

# Second start: the saved account leads from the intro straight to the shell.
start_player "$work/second.log"
wait_for_line "$work/second.log" "showing the main shell"
if grep -q "showing the sign-in screen" "$work/second.log"; then
  echo "the second start asked to sign in again"; exit 1
fi
kill "$player_pid"
wait "$player_pid" 2>/dev/null || true

# The password never reaches the log.
if grep -q "password=demo\|demo@\|/demo/demo" "$work/first.log" "$work/second.log"; then
  echo "a credential reached the log"; exit 1
fi
check_qml_log "$work/first.log"
echo "entry e2e: 1 passed, 0 failed"

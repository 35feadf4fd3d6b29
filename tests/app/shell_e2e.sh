#!/usr/bin/env bash
# The real player against the demo panel with a saved account, driven by keys only: the intro
# skipped, the loading view, the home page, a movie played for a while and left, then the home
# page again with "Seguir Viendo" and the carousel on a sponsor slide. Screenshots go to the
# given folder.
# Arguments: the player, the demo panel, the demo sign-in tool, the folder for screenshots.
set -euo pipefail
player=$1
panel=$2
signin=$3
shots=$4
mkdir -p "$shots"

source "$(dirname "$0")/../support/demo-session.sh"
start_demo_panel "$panel"
"$signin" "$base"
start_player "$work/player.log"

# The intro first; Enter on "Saltar" skips it.
sleep 2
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

check_qml_log "$work/player.log"
echo "shell e2e: 1 passed, 0 failed"

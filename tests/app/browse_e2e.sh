#!/usr/bin/env bash
# The real player against the demo panel with a saved account, driven by keys only: every page of
# the rail that browses (search, the movie browser, the series browser and a series page, the
# favorites), with a screenshot of each in the given folder.
# Arguments: the player, the demo panel, the demo sign-in tool, the folder for screenshots.
set -euo pipefail
player=$1
panel=$2
signin=$3
shots=$4
mkdir -p "$shots"

source "$(dirname "$0")/../support/demo-session.sh"
start_signed_in_shell "$panel" "$signin"

# Down to the events rail's first card, Left to the rail on "Inicio" (the carousel may have moved
# on, so Left there would only go back a slide); "Buscar" is below. The field has the focus: a
# query that finds a channel, movies and a series.
key Down Left Down Return
sleep 1
xdotool type --delay 150 "ent"
sleep 3
import -window root "$shots/search.png"

# Down into the results, Left out to the rail, two entries down to "Películas"; Right to the
# chips, Down into the grid.
key Down Left Down Down Return
sleep 2
key Right Down
sleep 2
import -window root "$shots/movies.png"

# Left to the rail, "Series"; Right to its chips, the third chip ("Series Comedia", whose series
# have two seasons), then its first series.
key Left Down Return
sleep 2
key Right Right Right Return
sleep 2
key Down Return
wait_for_line "$work/player.log" "showing a series page"
sleep 3
# The first season's chip has the focus: the second season, then up to the heart to keep the
# series.
key Right Return Up Return
sleep 2
import -window root "$shots/series.png"

# Escape closes the page; the favorites page lists the series.
key Escape
sleep 1
key Left Down Return
sleep 2
import -window root "$shots/favorites.png"

check_qml_log "$work/player.log"
echo "browse e2e: 1 passed, 0 failed"

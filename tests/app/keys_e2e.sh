#!/usr/bin/env bash
# What a new user meets by keys alone, checked on the player's trace: picture in picture and the
# screen lock left by keys, a subtitle chosen and found ticked when its menu opens again, and a
# category whose load failed, told apart from an empty one, loaded again by its retry button.
# Screenshots of the failed category and of "Seguir Viendo" with its progress go to the folder.
# Arguments: the player, the demo panel, the demo sign-in tool, the folder for screenshots.
set -euo pipefail
player=$1
panel=$2
signin=$3
shots=$4
mkdir -p "$shots"

source "$(dirname "$0")/../support/demo-session.sh"
run=keys
log="$work/player.log"
source "$(dirname "$0")/../support/trace-session.sh"

# The player's window: "WIDTHxHEIGHT".
window_size() {
  xdotool search --onlyvisible --name '^VelMora Player$' getwindowgeometry 2>/dev/null |
    sed -n 's/^ *Geometry: //p' | head -n1
}

# Waits up to 10 s for the window to be narrower ("small") or wider ("large") than 800 pixels.
expect_window() {
  local size
  for _ in $(seq 100); do
    size=$(window_size)
    if [ -n "$size" ]; then
      if [ "$1" = small ] && [ "${size%x*}" -lt 800 ]; then return 0; fi
      if [ "$1" = large ] && [ "${size%x*}" -ge 800 ]; then return 0; fi
    fi
    sleep 0.1
  done
  fail "the window is not $1 (${size:-unknown})"
}

start_signed_in_shell "$panel" "$signin"

# The movie browser's first card: the first movie of the category its chip marks.
key Down
next_focus
key Left
expect_focus "Inicio"
press_until Down "Películas"
key Return
key Right
next_focus
key Down
next_card
movie=$focused
key Return
expect_screen PlayerScreen
expect_position "$movie" 1 60

# Picture in picture from the top bar; Escape brings the player back to the whole window, where
# a key shows the controls again on the one used last.
reveal_overlay
key Up
next_focus
press_until Right "Minimizar (PiP)" 12
key Return
expect_focus "Reproductor"
expect_window small
key Escape
expect_window large
key Down
expect_focus "Minimizar (PiP)"

# Locked: a first key only shows the unlock button, Return on it unlocks.
press_until Left "Bloquear Pantalla" 6
key Return
expect_focus "Reproductor"
key Down
expect_focus "Desbloquear"
key Return
expect_focus "Bloquear Pantalla"

# The clip's Spanish subtitles chosen by hand (its Spanish audio turns them off by itself): the
# menu opened again a moment later still ticks them.
press_until Right "Subtítulos" 12
key Return
expect_focus "Subtítulos Desactivados"
press_until Down "SPA" 4
key Return
expect_focus "Subtítulos"
sleep 2
key Return
expect_focus "Subtítulos Desactivados"
press_until Down "SPA" 4
expect '\] debug: checked "SPA"$' 2
key Escape
expect_focus "Subtítulos"
key Escape
expect_focus "Salir"
key Return
expect_back MainShell "$movie"

# "Seguir Viendo" on the home page: the movie, with how far it was watched.
home_to_continue_watching "$movie"
sleep 1
import -window root "$shots/continue-watching-progress.png"

# The panel now fails every list it is asked for: "Acción" chosen again says its load failed and
# offers a retry, which has the focus; once the panel answers again the retry loads it.
restart_demo_panel "$panel" --fault streams=error:500
press_until Left "Inicio" 4
press_until Down "Películas"
key Return
key Right
expect_focus "Todas"
press_until Right "Acción" 3
key Return
expect_focus "Reintentar"
sleep 1
import -window root "$shots/category-failed.png"
restart_demo_panel "$panel"
key Return
next_focus
[ "$focused" != "Reintentar" ] || fail "the retry kept the focus"

check_qml_log "$log"
echo "keys e2e: 1 passed, 0 failed"

#!/usr/bin/env bash
# The real player against the demo panel with a saved account, driven by keys only: the profile
# page from the rail, two profiles created with the vendor's avatars, manage mode with its delete
# question, and a profile chosen, which takes the shell home with that profile in the rail.
# Screenshots of each step go to the given folder.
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
# on, so Left there would only go back a slide); "Perfiles" is six entries below. Right to the
# only profile, Right to the add tile.
key Down Left Down Down Down Down Down Down Return
sleep 1
key Right Right

# Creates a profile named $1 with the avatar $2 steps right of the middle one: the name field
# has the focus, Down reaches the middle avatar, Down again the buttons, whose last is "Guardar".
# With a third argument, the dialog is pictured into that file with the focus moved on past the
# chosen avatar.
create_profile() {
  key Return
  sleep 0.5
  xdotool type --delay 80 "$1"
  key Down
  for _ in $(seq "$2"); do key Right; done
  key Return
  if [ -n "${3:-}" ]; then
    key Right
    sleep 0.5
    import -window root "$shots/$3"
  fi
  key Down Right Right Return
  sleep 1
}
create_profile "Ana" 0
create_profile "Leo" 1 profiles-create.png

# Three profiles; Left from the add tile to "Leo", then "Ana".
key Left Left
sleep 1
import -window root "$shots/profiles.png"

# Down to "Administrar Perfiles": manage mode, then Up to a tile.
key Down Return
sleep 0.5
key Up
sleep 1
import -window root "$shots/profiles-manage.png"

# The delete question, answered "Cancelar".
key Return
sleep 0.8
import -window root "$shots/profiles-delete.png"
key Left Return
sleep 0.5

# "Listo", then "Ana" chosen (Right as far as the add tile goes, then back past "Leo"): the home
# page, with Ana in the rail and as the stored active one.
key Down Return
sleep 0.3
key Up Right Right Right Left Left Return
sleep 2
import -window root "$shots/profiles-chosen.png"

store=$(find "$work/data" -name preferences.json | head -n1)
active=$(grep -o '"velmora_active_profile_v1":"{[^}]*}' "$store" || true)
case "$active" in
  *Ana*) ;;
  *) echo "the chosen profile is not the active one: $active"; exit 1 ;;
esac

check_qml_log "$work/player.log"
echo "profiles e2e: 1 passed, 0 failed"

#!/usr/bin/env bash
# The real player against the demo panel with a saved account, driven by keys only: the settings
# page with the account as the demo panel reports it, a parental PIN created, the categories
# dialog it opens, and the page with the PIN active. Screenshots go to the given folder.
# Arguments: the player, the demo panel, the demo sign-in tool, the folder for screenshots.
set -euo pipefail
player=$1
panel=$2
signin=$3
shots=$4
mkdir -p "$shots"

source "$(dirname "$0")/../support/demo-session.sh"
start_signed_in_shell "$panel" "$signin"

# Down to the events rail, Left to the rail on "Inicio", seven entries down to "Ajustes", then
# Right into its menu on "Mi Cuenta".
key Down Left Down Down Down Down Down Down Down Return
sleep 2
key Right
sleep 1
import -window root "$shots/settings-account.png"

# "Control Parental", its PIN field, a PIN, "Crear PIN": the categories dialog opens at once.
key Down Return Right
xdotool type --delay 150 "2580"
key Down Return
sleep 2
# Down to the tabs and the first category, tick it and the next one.
key Down Down space Down space
sleep 1
import -window root "$shots/block-categories.png"
# Down past the other three live categories to "Cancelar", Right to "Aceptar y Guardar".
key Down Down Down Down Right Return
sleep 1
import -window root "$shots/settings-parental.png"
# The two categories are stored.
prefs=$(find "$work/data" -name 'preferences.json' | head -n1)
grep -q '"velmora_blocked_cats": *\[ *"1", *"2" *\]' "$prefs" ||
  { echo "blocked categories not stored"; cat "$prefs"; exit 1; }

check_qml_log "$work/player.log"
echo "settings e2e: 1 passed, 0 failed"

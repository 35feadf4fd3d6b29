#!/usr/bin/env bash
# The real player against a demo panel that fails the way real providers do, driven by keys only.
# With a clean panel a series, a movie and a live channel are kept as favorites and the movie is
# watched for a while (its position goes to "Seguir Viendo"). Then each phase restarts the panel on
# the same address with its faults and loads the shell again: the first phase by a fresh start of
# the player (so the account information never arrives), the others by "Inicio" on the home page.
# In every phase:
# - the shell shows what it holds: lists that failed are simply absent, no message but the vendor's
#   announcement; the account section fails only when no account information had arrived before;
# - the favorite series opens its page, which shows its error when the series information fails;
# - the favorite movie and channel open in the player, which shows the failure of a stream it
#   cannot play;
# - keys keep moving the focus, and the UI thread never works more than a frame's time in a row;
# - the favorites, the account and the watch position stay stored;
# - once a clean panel answers again, "Inicio" brings the whole catalogue back.
# Arguments: the player, the demo panel, the demo sign-in tool, the folder for screenshots, then
# one argument per phase: its faults as the panel's KIND=MODE, comma-separated. The series page and
# the player are visited when the phase fails their requests.
set -euo pipefail
player=$1
panel=$2
signin=$3
shots=$4
shift 4
phases=("$@")
mkdir -p "$shots"

source "$(dirname "$0")/../support/demo-session.sh"
# Focus, screens, the player's state, the message bar, the shell's lists and UI thread lateness.
export QT_LOGGING_RULES="velmora.trace.debug=true"
log="$work/player.log"
phase=setup

# A failure names the phase, shows the end of the trace (short stalls of little work left out),
# and keeps the player's log beside the screenshots.
fail() {
  echo "$phase: $*"
  echo "window with the keyboard: $(xdotool getwindowfocus getwindowname 2>&1)"
  grep -vE 'stall [0-9]{1,2}\.[0-9] ms, busy [0-9]\.' "$log" | grep '^\[velmora' | tail -n 40
  cp "$log" "$shots/faults-failed-$(basename "$log")"
  exit 1
}

# The number of lines logged so far: what follows is new.
mark() { wc -l <"$log"; }

# Waits until a line after line $1 matches the extended expression $2, for at most $3 seconds.
wait_after() {
  local from=$1 pattern=$2 limit=${3:-30}
  for _ in $(seq $((limit * 10))); do
    tail -n +"$((from + 1))" "$log" | grep -qE -- "$pattern" && return 0
    sleep 0.1
  done
  fail "never logged: $pattern"
}

# Whether a line after line $1 matches $2.
logged_after() { tail -n +"$(($1 + 1))" "$log" | grep -qE -- "$2"; }

# Presses $1 and waits for the focus on a control whose accessible name matches $2.
press() {
  local from
  from=$(mark)
  key "$1"
  wait_after "$from" "focus \"$2\"" "${3:-10}"
}

# The same, with the key pressed again (up to three times) when one found nothing to move to yet
# (a page still reading its list) or only brought the player's hidden controls back. For keys
# whose repetition past the target changes nothing.
nudge() {
  local from
  from=$(mark)
  for _ in 1 2; do
    key "$1"
    for _ in $(seq 20); do
      logged_after "$from" "focus \"$2\"" && return 0
      sleep 0.1
    done
  done
  press "$@"
}

# The name of the control that has the focus.
focused() { grep -o 'focus ".*"' "$log" | tail -n1 | sed 's/^focus "//; s/"$//'; }

# Moves the focus along the side rail, which has it, to the entry named $1.
rail=("Inicio" "Buscar" "TV en Vivo" "Películas" "Series" "Mis Favoritos" "Perfiles" "Ajustes")
rail_index() {
  local at
  for at in "${!rail[@]}"; do [ "${rail[$at]}" = "$1" ] && echo "$at" && return 0; done
  return 1
}
rail_to() {
  local at to
  at=$(rail_index "$(focused)") || fail "the rail does not have the focus: $(focused)"
  to=$(rail_index "$1")
  while [ "$at" -lt "$to" ]; do at=$((at + 1)); press Down "${rail[$at]}"; done
  while [ "$at" -gt "$to" ]; do at=$((at - 1)); press Up "${rail[$at]}"; done
}

# The UI thread's own work never held a frame up (16 ms) since line $1. The trace reports every
# time the thread ran more than a frame late, with the CPU time it used meanwhile: on this kind of
# machine (two shared cores, Xvfb drawing with software OpenGL) lateness with little work of the
# thread's own is waiting for a core or for the render thread, so the work is what is judged.
# Callers start watching once a screen or page is built, since building one is not what faults
# change; for the same reason the frame in which the shell swaps in a load's lists is left out:
# its pages rebuild then (a failed load that empties a full home page drops some fifty cards in
# that frame, 10 to 25 ms of work here).
no_stall_since() {
  local worst
  worst=$(tail -n +"$(($1 + 1))" "$log" | awk '
    /shell lists set/ { swap = 1; next }
    / stall .* busy / { if (swap) { swap = 0; next } sub(/ ms$/, ""); print $NF }' |
    sort -g | tail -n1)
  if [ -n "$worst" ] && awk -v w="$worst" 'BEGIN { exit !(w > 16) }'; then
    fail "the UI thread worked $worst ms without letting a frame through ($2)"
  fi
}

# What must survive every fault: the favorites, the saved account, and the watched movie in the
# history with at least the position it had.
prefs() { find "$work/data" -name preferences.json | head -n1; }
favorites() { grep -oE '"velmora_favorites":\[[^]]*\]' "$(prefs)"; }
account() { grep -oE '"velmora_xtream_account_direct":"(\\.|[^"\\])*"' "$(prefs)"; }
watched() {
  grep -oE "\\\\\"id\\\\\":\\\\\"$movie_id\\\\\"[^}]*positionSeconds\\\\\":[0-9]+" "$(prefs)" |
    grep -oE '[0-9]+$' || echo none
}
check_stored() {
  [ "$(favorites)" = "$stored_favorites" ] || fail "favorites changed: $(favorites)"
  [ "$(account)" = "$stored_account" ] || fail "the saved account changed: $(account)"
  local position
  position=$(watched)
  [ "$position" != none ] && [ "$position" -ge "$stored_position" ] ||
    fail "the watched movie lost its position $stored_position: $position"
}

# The shell's lists once its loading view went, from line $1: "slides events watching movies
# series movie-categories series-categories live-categories".
shell_lists() {
  tail -n +"$(($1 + 1))" "$log" | grep 'shell shown:' | tail -n1 |
    sed -E 's/.*: ([0-9]+) slides, ([0-9]+) events, ([0-9]+) watching, ([0-9]+) movies, ([0-9]+) series, ([0-9]+) movie categories, ([0-9]+) series categories, ([0-9]+) live categories/\1 \2 \3 \4 \5 \6 \7 \8/'
}

# Presses $1 until the focus is on the control named $2, at most $3 times.
move_to() {
  for _ in $(seq "${3:-4}"); do
    [ "$(focused)" = "$2" ] && return 0
    key "$1"
    sleep 0.5
  done
  [ "$(focused)" = "$2" ] || fail "$1 never reached $2 (the focus is on $(focused))"
}

# Up to the top of the home page, the carousel, wherever a load left the focus.
to_top() {
  for _ in $(seq 6); do
    key Up
  done
}

# Left until the side rail has the focus.
to_rail() {
  for _ in $(seq 4); do
    rail_index "$(focused)" >/dev/null && return 0
    key Left
    sleep 0.5
  done
  rail_index "$(focused)" >/dev/null || fail "Left never reached the rail ($(focused))"
}

# The last position the player showed for $1 after line $2, in seconds; 0 before any.
shown_position() {
  tail -n +"$(($2 + 1))" "$log" | grep -oE "player \"$1\" at [0-9:]+" | tail -n1 |
    grep -oE '[0-9:]+$' |
    awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s } END { if (NR == 0) print 0 }'
}

# Opens the player on the focused card and checks what it shows for the stream of $1 (its title)
# under the phase's media fault, then leaves it by the exit question. $2 names the screenshot.
play_focused() {
  local title=$1 from watch start
  start=$(watched)
  from=$(mark)
  key Return
  wait_after "$from" 'screen PlayerScreen'
  sleep 1
  watch=$(mark)
  # The controls answer keys while the stream loads or fails.
  nudge Up ".+"
  press Down ".+"
  case "$media" in
    none) wait_after "$from" "player \"$title\" (live|at [0-9:]+)" 30 ;;
    slow)
      # libmpv gives up on a silent server; libVLC keeps waiting with the loading indicator on
      # (and plays once the answer comes, long after this).
      if [ "$title" = "$channel" ]; then
        sleep 8
        logged_after "$from" "player \"$title\" (live|at)" && fail "$title played from a silent panel"
        logged_after "$from" "player \"$title\" loading" || fail "$title shows no loading"
      else
        wait_after "$from" "player \"$title\" failed" 40
      fi
      ;;
    drop)
      # Every answer is cut short. libmpv asks again for the rest, and the movie plays on; a live
      # stream that drops again right after its reopen has failed.
      if [ "$title" = "$channel" ]; then
        wait_after "$from" "player \"$title\" failed" 40
      else
        for _ in $(seq 400); do
          [ "$(shown_position "$title" "$from")" -ge $((start + 3)) ] && break
          sleep 0.1
        done
        [ "$(shown_position "$title" "$from")" -ge $((start + 3)) ] || fail "$title did not play on"
      fi
      ;;
    *) wait_after "$from" "player \"$title\" failed" 30 ;;
  esac
  import -window root "$shots/faults-$shot-$2.png"
  press Escape "Salir"
  from=$(mark)
  key Return
  wait_after "$from" 'screen MainShell'
  wait_after "$from" "focus \"$title\""
  sleep 1
  no_stall_since "$watch" "player of $title"
}

start_demo_panel "$panel"
"$signin" "$base"
start_player "$log"
sleep 2
key Return
wait_for_line "$log" "catalogue shown"
sleep 1
clean_lists=$(shell_lists 0)
read -r clean_slides _ <<<"$clean_lists"
media=none

# Setup with the clean panel. From the carousel down to the series rail (past the upcoming
# events and the first movie category): its first series, kept from its page's heart.
key Down Down Down
sleep 1
series=$(focused)
from=$(mark)
key Return
wait_after "$from" 'focus "Temporada [0-9]+"'
press Up "Añadir a Favoritos"
key Return
sleep 0.5
from=$(mark)
key Escape
wait_after "$from" 'screen MainShell'
wait_after "$from" "focus \"$series\""

# Up to the movies, the third one (a long movie): kept from the player's heart, then 10 seconds
# on and watched past the first seconds that the history forgets.
key Up
sleep 0.5
key Right
sleep 0.5
key Right
sleep 1
movie=$(focused)
from=$(mark)
key Return
wait_after "$from" "player \"$movie\" at 00:0[0-9]" 30
nudge Up "Bloquear Pantalla"
press Right "Añadir"
key Return
press Down ".+"
move_to Right "Avanzar 10 segundos" 3
key Return
wait_after "$from" "player \"$movie\" at 00:(1[1-9]|[2-5][0-9])" 30
press Escape "Salir"
from=$(mark)
key Return
wait_after "$from" 'screen MainShell'
sleep 1

# Up past "Seguir Viendo" to the upcoming events: the first one (its name carries its time),
# kept from the player's heart.
for _ in $(seq 3); do
  grep -qE '[0-9]:[0-9]{2}' <<<"$(focused)" && break
  key Up
  sleep 0.5
done
channel=$(focused)
grep -qE '[0-9]:[0-9]{2}' <<<"$channel" || fail "no upcoming event reached: $channel"
from=$(mark)
key Return
wait_after "$from" 'screen PlayerScreen'
nudge Up "Bloquear Pantalla"
press Right "Añadir"
key Return
press Escape "Salir"
from=$(mark)
key Return
wait_after "$from" 'screen MainShell'
wait_after "$from" "focus \"$channel\""

stored_favorites=$(favorites)
stored_account=$(account)
movie_id=$(grep -oE '\\"id\\":\\"vod_[0-9]+\\"' "$(prefs)" | grep -oE 'vod_[0-9]+' | head -n1)
[ -n "$movie_id" ] || fail "the movie is not stored"
stored_position=$(watched)
[ "$stored_position" != none ] || fail "the movie is not in the history"
for kind in series_ vod_ live_; do
  grep -q "$kind" <<<"$stored_favorites" || fail "the favorites were not kept: $stored_favorites"
done
check_qml_log "$log"

for i in "${!phases[@]}"; do
  wanted=${phases[$i]}
  phase=$wanted
  shot=$(sed 's/[=:,]/-/g' <<<"$wanted")
  has() { grep -qE "(^|,)$1=" <<<"$wanted"; }
  faults=()
  IFS=, read -ra kinds <<<"$wanted"
  for fault in "${kinds[@]}"; do faults+=(--fault "$fault"); done
  media=none
  if has media; then media=$(sed -E 's/(.*,)?media=([a-z]+).*/\2/' <<<"$wanted"); fi
  restart_demo_panel "$panel" "${faults[@]}"

  if [ "$i" -eq 0 ]; then
    # A fresh start against the faulty panel: the shell never had the account information.
    press Escape "Salir"
    key Return
    wait "$player_pid" || true
    log="$work/player-$i.log"
    start_player "$log"
    sleep 2
    key Return
    from=0
    wait_after 0 'screen MainShell'
    sleep 1
    watch=$(mark)
  else
    # "Inicio" on the home page loads the catalogue again.
    to_rail
    rail_to "Inicio"
    from=$(mark)
    watch=$from
    key Return
  fi
  wait_after "$from" 'shell loading'
  wait_after "$from" 'shell shown' 90
  no_stall_since "$watch" "shell loading"
  lists=$(shell_lists "$from")
  read -r slides events watching movies series_count movie_cats series_cats live_cats <<<"$lists"
  [ "$watching" -eq 1 ] || fail "\"Seguir Viendo\" lost the movie: $lists"
  [ "$slides" -gt 0 ] || fail "no slides at all: $lists"
  if has categories || has streams; then
    [ "$events" -eq 0 ] && [ "$movies" -eq 0 ] && [ "$series_count" -eq 0 ] ||
      fail "lists shown from a failing panel: $lists"
    if has categories; then
      [ $((movie_cats + series_cats + live_cats)) -eq 0 ] ||
        fail "categories shown from a failing panel: $lists"
    else
      [ "$movie_cats" -gt 0 ] && [ "$series_cats" -gt 0 ] && [ "$live_cats" -gt 0 ] ||
        fail "categories lost: $lists"
    fi
  else
    # Failing artwork requests only mean the items' own pictures on the slides.
    [ "$(cut -d' ' -f1,2,4- <<<"$lists")" = "$(cut -d' ' -f1,2,4- <<<"$clean_lists")" ] ||
      fail "the lists differ from a clean load: $lists / $clean_lists"
  fi
  # The shell says nothing about failing lists; the vendor's announcement still comes.
  if tail -n +"$((from + 1))" "$log" | grep 'message "' | grep -v 'message "Bienvenido'; then
    fail "a message about the failure"
  fi
  if logged_after "$from" 'focus "Entendido"'; then fail "an expiry warning"; fi
  if has account; then
    if [ "$i" -eq 0 ]; then
      wait_after "$from" 'account failed'
    elif logged_after "$from" 'account failed'; then
      fail "the account information from before was dropped"
    fi
  fi
  sleep 1
  import -window root "$shots/faults-$shot-home.png"
  # Keys move along the rails that are left, "Seguir Viendo" among them whatever the panel does.
  to_top
  move_to Down "$movie"
  to_rail

  if [ "$i" -eq 0 ] && has account; then
    # The account section asks again as it opens, then shows its failure and offers to try again.
    rail_to "Ajustes"
    from=$(mark)
    key Return
    wait_after "$from" 'account failed' 30
    press Right "Mi Cuenta"
    press Right "Reintentar"
    import -window root "$shots/faults-$shot-account.png"
    to_rail
  fi

  if has series-info || has media; then
    rail_to "Mis Favoritos"
    key Return
    sleep 1
    nudge Right "$series"
  fi
  if has series-info; then
    # The favorite series: its page shows its error when the panel fails its information, with
    # the retry focused; the arrow above it leaves.
    from=$(mark)
    key Return
    wait_after "$from" 'screen SeriesDetailScreen'
    sleep 1
    watch=$(mark)
    wait_after "$from" 'focus "Reintentar"' 40
    import -window root "$shots/faults-$shot-series.png"
    press Up "Atrás"
    from=$(mark)
    key Return
    wait_after "$from" 'screen MainShell'
    wait_after "$from" "focus \"$series\""
    sleep 1
    no_stall_since "$watch" "series page"
  fi
  if has media; then
    # The favorite movie and channel in the player.
    press Right "$movie"
    play_focused "$movie" movie
    press Right "$channel"
    play_focused "$channel" channel
  fi
  check_stored

  # The panel comes back: the account section answers, and "Inicio" on the home page loads the
  # whole catalogue again.
  phase="$wanted, recovered"
  restart_demo_panel "$panel"
  to_rail
  if [ "$i" -eq 0 ] && has account; then
    # Never answered before, the account section asks again as it opens.
    rail_to "Ajustes"
    from=$(mark)
    key Return
    wait_after "$from" 'account shown'
    to_rail
  fi
  rail_to "Inicio"
  if has series-info || has media || { [ "$i" -eq 0 ] && has account; }; then
    # From another page, "Inicio" shows the home page; chosen again, it reloads.
    key Return
    sleep 1
  fi
  from=$(mark)
  key Return
  wait_after "$from" 'shell shown' 60
  wait_after "$from" 'catalogue shown'
  lists=$(shell_lists "$from")
  read -r slides events _ movies series_count movie_cats _ <<<"$lists"
  [ "$slides" -eq "$clean_slides" ] && [ "$events" -gt 0 ] && [ "$movies" -gt 0 ] &&
    [ "$series_count" -gt 0 ] && [ "$movie_cats" -gt 0 ] ||
    fail "the catalogue did not come back: $lists"
  # Up to the carousel, then Down to the first upcoming event: a title of the panel's.
  sleep 1
  to_top
  press Down '[^"]*[0-9]:[0-9]{2}[^"]*'
  check_stored
  check_qml_log "$log"
done

echo "faults e2e: ${#phases[@]} passed, 0 failed"

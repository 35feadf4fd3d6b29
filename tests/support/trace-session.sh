# Shared by the end-to-end runs that check every step on the player's trace (sourced after
# demo-session.sh, not run). Needs $run (the run's name, for its failure files), $shots (a
# folder) and $log (the player's output). Gives: fail, find_line, expect, expect_focus,
# expect_screen, expect_back, next_focus, next_focus_is, next_card_is, next_card,
# expect_event_card, home_to_continue_watching, press_until, focus_stays, reveal_overlay,
# expect_position.
export QT_LOGGING_RULES="velmora.trace.debug=true"

# The trace is read in order: each check looks only past the line the previous check matched.
checked=0
last=""

fail() {
  echo "FAILED: $*"
  grep -n -E 'velmora\.(trace|app|ui|player)' "$log" | grep -v '\] debug: stall ' | tail -n 40 || true
  import -window root "$shots/$run-failure.png" 2>/dev/null || true
  cp "$log" "$shots/$run-failure.log"
  exit 1
}

# The extended regular expression matching the text $1 as it is.
literal() {
  printf '%s' "$1" | sed 's/[][\.*^$(){}?+|/]/\\&/g'
}

# Waits up to $2 tenths of a second for a trace line past the last checked one matching the
# extended regular expression $1; that line becomes the last checked, and $last holds it.
# False when none came.
find_line() {
  local pattern=$1 hit
  for _ in $(seq "$2"); do
    hit=$(tail -n +$((checked + 1)) "$log" | grep -n -m1 -E -- "$pattern" || true)
    if [ -n "$hit" ]; then
      checked=$((checked + ${hit%%:*}))
      last=${hit#*:}
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# As find_line, waiting up to $2 seconds (30 by default), and failing the run when none came.
expect() {
  find_line "$1" $((${2:-30} * 10)) || fail "never logged: $1"
}

# The next control to take the focus is the one named $1.
expect_focus() {
  expect "\] debug: focus \"$(literal "$1")\"\$" "${2:-30}"
}

expect_screen() {
  expect "\] debug: screen $1\$" "${2:-30}"
}

# The screen $1 is back on top with the control named $2 focused; the two lines come in either
# order.
expect_back() {
  local from=$checked screen_at
  expect_screen "$1"
  screen_at=$checked
  checked=$from
  expect_focus "$2"
  [ "$checked" -gt "$screen_at" ] || checked=$screen_at
}

# The next control to take the focus, in $focused.
next_focus() {
  expect '\] debug: focus "'
  focused=${last#*debug: focus \"}
  focused=${focused%\"}
}

# The next control to take the focus is the one named $1; no other comes first.
next_focus_is() {
  next_focus
  [ "$focused" = "$1" ] || fail "the focus went to \"$focused\", not to \"$1\""
}

# The next control to take the focus is the card named $2 of the rail named $1; no other comes
# first. A rail whose cards are still being made (its list just read again, on a busy machine)
# holds the focus itself for a moment first.
next_card_is() {
  next_focus
  [ "$focused" != "$1" ] || next_focus
  [ "$focused" = "$2" ] || fail "the focus went to \"$focused\", not to \"$2\" of \"$1\""
}

# The card of a rail that takes the focus next, in $focused: as next_focus, past the rail's own
# name when its cards were still being made.
next_card() {
  next_focus
  if find_line '\] debug: focus "' 15; then
    focused=${last#*debug: focus \"}
    focused=${focused%\"}
  fi
}

# From a movie card of the "Películas" page: out along its row to the rail, up to "Inicio", into
# the home page on the carousel, down past the events to "Seguir Viendo", whose first card is
# the one named $1.
home_to_continue_watching() {
  press_until Left "Películas" 4
  press_until Up "Inicio"
  key Return
  key Right
  next_focus
  key Down
  expect_event_card
  key Down
  next_card_is "Seguir Viendo" "$1"
}

# The focus reaches a card of "Próximos Eventos": its channel's name holds the event's time
# (the carousel's slides, which may change by themselves while focused, hold none).
expect_event_card() {
  expect '\] debug: focus ".*[0-9]{1,2}[:h][0-9]{2}.*"$'
}

# Presses $1 until the control named $2 has the focus, at most $3 times (10 by default), each
# press given $4 tenths of a second (20 by default) to move the focus. A press may also leave
# the focus where it is (a long text scrolls first).
press_until() {
  local k=$1 name=$2 max=${3:-10} wait=${4:-20}
  focused=""
  for _ in $(seq "$max"); do
    key "$k"
    if find_line '\] debug: focus "' "$wait"; then
      focused=${last#*debug: focus \"}
      focused=${focused%\"}
      [ "$focused" = "$name" ] && return 0
    fi
  done
  fail "\"$name\" not reached by $max presses of $k (at \"$focused\")"
}

# No other control takes the focus within a second and a half.
focus_stays() {
  sleep 1.5
  local moved
  moved=$(tail -n +$((checked + 1)) "$log" | grep -m1 '\] debug: focus "' || true)
  [ -z "$moved" ] || fail "the focus moved on: $moved"
}

# The player's overlay, once it has hidden by itself (the focus on the player), shown again by a
# key that does nothing else; its play/pause button has the focus, and 5 s to the next key.
reveal_overlay() {
  expect_focus "Reproductor" 30
  key Down
  expect_focus "Pausar"
}

# Seconds of a player line's "at mm:ss".
seconds_of() {
  local t=${1##* at }
  echo $((10#${t%%:*} * 60 + 10#${t##*:}))
}

# Waits up to $3 seconds (40 by default) for the player to show the title $1 at $2 seconds or
# later; $position holds where.
expect_position() {
  local pattern deadline=$((SECONDS + ${3:-40}))
  pattern="\] debug: player \"$(literal "$1")\" at [0-9]+:[0-9]+\$"
  while [ "$SECONDS" -lt "$deadline" ]; do
    if find_line "$pattern" 5; then
      position=$(seconds_of "$last")
      [ "$position" -ge "$2" ] && return 0
    fi
  done
  fail "\"$1\" not shown at $2 s or later in time (last at ${position:-no} s)"
}

# Shared by the end-to-end runs of the real player against the demo panel (sourced, not run).
# Gives: $work (a private folder that also holds the player's data), $base (the panel's address),
# start_demo_panel, restart_demo_panel, start_player LOG, start_signed_in_shell PANEL SIGNIN,
# key KEY..., wait_for_line LOG TEXT, check_qml_log LOG.

work=$(mktemp -d)
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts the panel given first on the port given second (0: any free one), with the options that
# follow, and sets $base and $panel_pid.
launch_demo_panel() {
  local program=$1 port=$2
  shift 2
  rm -f "$work/panel.out"
  "$program" --port "$port" "$@" >"$work/panel.out" 2>>"$work/panel.log" &
  panel_pid=$!
  pids+=("$panel_pid")
  base=""
  for _ in $(seq 100); do
    base=$(head -n1 "$work/panel.out" 2>/dev/null || true)
    [ -n "$base" ] && break
    sleep 0.1
  done
  [ -n "$base" ] || { echo "the demo panel did not start"; cat "$work/panel.log"; exit 1; }
}

# Starts the panel given as the first argument and sets $base.
start_demo_panel() {
  launch_demo_panel "$1" 0
}

# Stops the running panel and starts the one given first on the same address, with the options
# that follow (--fault ...): the saved account keeps the panel's address.
restart_demo_panel() {
  local program=$1 port=${base##*:}
  shift
  kill "$panel_pid"
  wait "$panel_pid" 2>/dev/null || true
  launch_demo_panel "$program" "$port" "$@"
}

# Starts $player against the panel, its output in the given log, and waits for its window.
start_player() {
  # Without a sound card libVLC asks the sound library again and again, whose complaints
  # (hundreds of lines a second) are left out of the log; $! stays the player's own.
  "$player" --vendor-endpoint "$base" --panel-server "$base" \
    --placeholder-image-endpoint "$base" --image-proxy-endpoint "$base" \
    > >(grep --line-buffered -v '^ALSA lib ' >"$1") 2>&1 &
  player_pid=$!
  pids+=("$player_pid")
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name '^VelMora Player$' >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "no player window"; cat "$1"; exit 1
}

# Keys go to the focused window, the player's, as a keyboard's would.
key() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.25
  done
}

wait_for_line() {
  for _ in $(seq 300); do
    grep -q "$2" "$1" && return 0
    sleep 0.1
  done
  echo "never logged: $2"; cat "$1"; exit 1
}

# Pictures the demo panel breaks on purpose log their own errors; anything else from QML fails.
check_qml_log() {
  if grep -iE 'qml.*error|ReferenceError|TypeError|is not defined|qrc:/[^ ]*\.qml' "$1" |
    grep -v 'QQuickImage'; then
    exit 1
  fi
}

# The usual start of a run: the panel given first, an account saved with the sign-in tool given
# second, the player started with its output in $work/player.log, the intro skipped, and the
# main shell's catalogue on screen.
start_signed_in_shell() {
  start_demo_panel "$1"
  "$2" "$base"
  start_player "$work/player.log"
  sleep 2
  key Return
  wait_for_line "$work/player.log" "catalogue shown"
  sleep 1
}

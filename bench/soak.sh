#!/usr/bin/env bash
# Soak: the real player against the demo panel for a long evening of alternating live zaps and
# movie opens and closes, driven by keys. Samples the player's resident memory every minute and
# collects every UI stall the trace reports. Not part of the tests.
#
#   bench/soak.sh [MINUTES] [OUT_DIR]        (defaults: 60, build/ci/soak)
#
# Needs a ci build (cmake --build --preset ci). Runs under its own Xvfb. Writes OUT_DIR/rss.csv
# (minute, MB), OUT_DIR/player.log and prints the curve, the growth after the first five minutes,
# the cycles done and the worst stall. A stall counts when the UI thread's own work in it passes
# 16 ms: on a shared machine with software OpenGL a thread is often late only because it waited
# for a core or for the render thread.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
minutes=${1:-60}
out=${2:-$root/build/ci/soak}
bin="$root/build/ci/bin"

if [ -z "${SOAK_IN_XVFB:-}" ]; then
  export SOAK_IN_XVFB=1
  exec "$root/tests/support/run-in-xvfb" "$0" "$minutes" "$out"
fi

mkdir -p "$out"
player="$bin/velmora-player"
source "$root/tests/support/demo-session.sh"
export QT_LOGGING_RULES="velmora.trace.debug=true"
log="$work/player.log"
trap 'cp "$log" "$out/player.log" 2>/dev/null || true; cleanup' EXIT

# Lines of the log after line $1 that match $2, waited for up to $3 seconds.
lines() { wc -l <"$log"; }
wait_after() {
  local from=$1 pattern=$2 limit=${3:-60}
  for _ in $(seq $((limit * 10))); do
    tail -n +"$((from + 1))" "$log" | grep -q -- "$pattern" && return 0
    sleep 0.1
  done
  echo "soak: never logged after line $from: $pattern" >&2
  tail -n 40 "$log" >&2
  return 1
}

start_signed_in_shell "$bin/velmora-demo-panel" "$bin/velmora-demo-signin"
cp /dev/null "$out/rss.csv"
started=$(date +%s)
next_sample=$started
# Taken on the home page with every player closed, so that samples compare like with like;
# a cycle lasts well under a minute.
sample() {
  local now rss
  now=$(date +%s)
  [ "$now" -ge "$next_sample" ] || return 0
  # Past the moment a closed player's memory goes back to the system.
  sleep 5
  rss=$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$player_pid/status")
  echo "$(((now - started) / 60)),$rss" >>"$out/rss.csv"
  next_sample=$((next_sample + 60))
}

# Escape, and "Salir" when the player asks, then back on the shell with the focus on the card
# that opened the player, before the next key.
leave_player() {
  local mark
  mark=$(lines)
  # With the controls still shown, Escape only leaves full screen: pressed again then.
  for _ in 1 2 3; do
    key Escape
    wait_after "$mark" 'focus "Salir"\|screen MainShell' 8 2>/dev/null && break
  done
  wait_after "$mark" 'focus "Salir"\|screen MainShell' 1
  if tail -n +"$((mark + 1))" "$log" | grep -q 'focus "Salir"'; then
    key Return
  fi
  wait_after "$mark" 'screen MainShell'
  mark=$(grep -n 'screen MainShell' "$log" | tail -n 1 | cut -d: -f1)
  wait_after "$mark" 'focus "'
  sleep 1
}

# From the home page: Down to the upcoming events rail (live channels); the rails below hold
# movies. Each cycle starts on the events rail.
mark=$(lines)
key Down
wait_after "$mark" 'focus ".*[0-9]:[0-9][0-9]'
live_zaps=0
live_stuck=0
movie_opens=0
movie_failures=0
while [ $(($(date +%s) - started)) -lt $((minutes * 60)) ]; do
  sample
  # A live channel, zapped three times with Right once the controls have hidden.
  # A channel that neither plays nor fails within a minute (libVLC still waiting) is counted
  # and zapped past like any other.
  mark=$(lines)
  key Return
  wait_after "$mark" 'player ".*" \(live\|failed\)' || live_stuck=$((live_stuck + 1))
  for _ in 1 2 3; do
    sleep 6
    mark=$(lines)
    key Right
    wait_after "$mark" 'player ".*" \(live\|failed\)' || live_stuck=$((live_stuck + 1))
    live_zaps=$((live_zaps + 1))
  done
  sleep 6
  leave_player

  # A movie from the rail below ("Seguir Viendo" once a movie was left early), watched a little
  # and left.
  mark=$(lines)
  key Down
  wait_after "$mark" 'focus "'
  mark=$(lines)
  key Return
  # A movie the engine gives up on (the panel too slow on a busy machine) says so and is left
  # like any other; the soak counts it and goes on.
  wait_after "$mark" 'player ".*" \(at \|failed\)'
  movie_opens=$((movie_opens + 1))
  if tail -n +"$((mark + 1))" "$log" | grep -q 'player ".*" failed'; then
    movie_failures=$((movie_failures + 1))
  fi
  sleep 6
  leave_player
  # Up to the carousel whichever rail has the focus, then down to the events rail.
  mark=$(lines)
  key Up Up Up Up Down
  wait_after "$mark" 'focus ".*[0-9]:[0-9][0-9]'
done
next_sample=0
sample

echo "minute,rss_mb"
cat "$out/rss.csv"
awk -F, -v zaps="$live_zaps" -v stuck="$live_stuck" -v opens="$movie_opens" \
  -v failures="$movie_failures" '
  $1 >= 5 && base == "" { base = $2 }
  { last = $2; if ($1 >= 5 && $2 > peak) peak = $2 }
  END {
    printf "after minute 5: start %.1f MB, end %.1f MB, growth %.1f MB, peak growth %.1f MB\n",
           base, last, last - base, peak - base
    printf "live zaps %d (%d channels still loading after a minute), movie opens %d (%d of them failed to load)\n",
           zaps, stuck, opens, failures
  }' "$out/rss.csv"
grep -o 'stall [0-9.]* ms, busy [0-9.]* ms' "$log" | awk '
  { if ($5 > worst) worst = $5; if ($2 > late) late = $2; if ($5 > 16) over++ }
  END { printf "stalls: worst busy %.1f ms, worst lateness %.1f ms, %d over 16 ms busy\n",
               worst, late, over }'
check_qml_log "$log"

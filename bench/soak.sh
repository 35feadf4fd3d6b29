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
sample() {
  local now rss
  now=$(date +%s)
  [ "$now" -ge "$next_sample" ] || return 0
  rss=$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$player_pid/status")
  echo "$(((now - started) / 60)),$rss" >>"$out/rss.csv"
  next_sample=$((next_sample + 60))
}

# From the home page: Down to the upcoming events rail (live channels); the rails below hold
# movies. Each cycle starts on the events rail.
mark=$(lines)
key Down
wait_after "$mark" 'focus ".*[0-9]:[0-9][0-9]'
live_zaps=0
movie_opens=0
while [ $(($(date +%s) - started)) -lt $((minutes * 60)) ]; do
  sample
  # A live channel, zapped three times with Right once the controls have hidden.
  mark=$(lines)
  key Return
  wait_after "$mark" 'player ".*" live'
  for _ in 1 2 3; do
    sleep 6
    mark=$(lines)
    key Right
    wait_after "$mark" 'player ".*" live'
    live_zaps=$((live_zaps + 1))
    sample
  done
  sleep 6
  mark=$(lines)
  key Escape
  wait_after "$mark" 'focus "Salir"' 20
  key Return
  wait_after "$mark" 'screen MainShell'
  # The card that opened the player has the focus back before the next key.
  wait_after "$mark" 'focus "'
  sleep 1

  # A movie from the rail below ("Seguir Viendo" once a movie was left early), watched a little
  # and left.
  mark=$(lines)
  key Down
  wait_after "$mark" 'focus "'
  mark=$(lines)
  key Return
  wait_after "$mark" 'player ".*" at '
  movie_opens=$((movie_opens + 1))
  sleep 6
  mark=$(lines)
  key Escape
  wait_after "$mark" 'focus "Salir"' 20
  key Return
  wait_after "$mark" 'screen MainShell'
  wait_after "$mark" 'focus "'
  sleep 1
  # Up to the carousel whichever rail has the focus, then down to the events rail.
  mark=$(lines)
  key Up Up Up Up Down
  wait_after "$mark" 'focus ".*[0-9]:[0-9][0-9]'
done
next_sample=0
sample

echo "minute,rss_mb"
cat "$out/rss.csv"
awk -F, -v zaps="$live_zaps" -v opens="$movie_opens" '
  $1 >= 5 && base == "" { base = $2 }
  { last = $2; if ($1 >= 5 && $2 > peak) peak = $2 }
  END {
    printf "after minute 5: start %.1f MB, end %.1f MB, growth %.1f MB, peak growth %.1f MB\n",
           base, last, last - base, peak - base
    printf "live zaps %d, movie opens %d\n", zaps, opens
  }' "$out/rss.csv"
grep -o 'stall [0-9.]* ms, busy [0-9.]* ms' "$log" | awk '
  { if ($5 > worst) worst = $5; if ($2 > late) late = $2; if ($5 > 16) over++ }
  END { printf "stalls: worst busy %.1f ms, worst lateness %.1f ms, %d over 16 ms busy\n",
               worst, late, over }'
check_qml_log "$log"

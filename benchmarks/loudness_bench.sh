#!/usr/bin/env bash
# CPU while a station plays, with "Even out loudness" on beside it off, and
# beside plain mpv with the same filter (and with none, and with loudnorm,
# the filter not chosen), all on the same stream from the development
# catalogue server to a private PulseAudio null sink. ROUNDS alternating
# rounds (default 5) of DURATION seconds each (default 20); prints each
# round and the medians. The app's side is its own player (AudioService and
# MpvStreamPlayer on libmpv, as tests/e2e/playstation runs them), so the
# window's own costs stay out of the comparison.
# Usage: benchmarks/loudness_bench.sh   (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
rounds=${ROUNDS:-5}
duration=${DURATION:-20}

source "$root/tests/e2e/sandbox.sh"
source "$root/benchmarks/lib.sh"
sandbox_start "$build/tools/catalogue-server/tavuro-catalogue"
stream="$base/stream/1000.mp3"
playstation="$build/tests/e2e/playstation"
# The app's filter, as the player sets it.
filter=$(sed -n 's/.*LevellingFilter = "\(.*\)";/\1/p' "$root/src/playback/mpvstreamplayer.cpp")
loudnorm="lavfi=[loudnorm=I=-18:TP=-1.5:LRA=11]"
[ -n "$filter" ] || { echo "the levelling filter was not found in mpvstreamplayer.cpp"; exit 1; }
echo "filter: $filter"

# mpv with the app's own player options, in place of the shell that runs it (so its
# process is the one measured).
bare_mpv() {
  mpv_as_app "$@" "$stream"
}
# CPU percent of one core while COMMAND plays for DURATION seconds, from the
# moment the sink hears it and two seconds more.
measure() {
  "$@" >/dev/null 2>&1 &
  local pid=$! t
  for _ in $(seq 20); do loud && break; done
  sleep 2
  cpu_mark "$pid" "$work/cpu0"
  sleep "$duration"
  t=$(cpu_since "$pid" "$work/cpu0")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v ns="$t" -v d="$duration" 'BEGIN { printf "%.2f", 100 * ns / 1e9 / d }'
}

names=("app, levelling off" "app, levelling on" "mpv, no filter" "mpv, the same filter" "mpv, loudnorm")
declare -a results
for round in $(seq "$rounds"); do
  line=()
  line+=("$(measure "$playstation" "$stream" 3600 pulse)")
  line+=("$(measure "$playstation" "$stream" 3600 pulse even)")
  line+=("$(measure bare_mpv)")
  line+=("$(measure bare_mpv --af="$filter")")
  line+=("$(measure bare_mpv --af="$loudnorm")")
  echo "round $round:$(for i in "${!names[@]}"; do printf ' %s %s%%;' "${names[$i]}" "${line[$i]}"; done)"
  for i in "${!line[@]}"; do results[$i]="${results[$i]:-} ${line[$i]}"; done
done
echo "medians over $rounds rounds of ${duration}s, % of one core:"
for i in "${!names[@]}"; do
  echo "  ${names[$i]}: $(tr ' ' '\n' <<<"${results[$i]}" | grep . | median)"
done

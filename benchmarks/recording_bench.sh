#!/usr/bin/env bash
# CPU while a station plays and is recorded, beside the same station played
# alone: the same stream from the development catalogue server (MP3 with ICY
# titles every few seconds, so files change while measured) to a private
# PulseAudio null sink. ROUNDS alternating rounds (default 5) of DURATION
# seconds each (default 20); prints each round and the medians. Both sides
# are tests/e2e/playstation (AudioService on libmpv, and with record=DIR the
# app's StreamRecorder beside it), so the window's own costs stay out.
# Usage: benchmarks/recording_bench.sh   (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
rounds=${ROUNDS:-5}
duration=${DURATION:-20}

source "$root/tests/e2e/sandbox.sh"
source "$root/benchmarks/lib.sh"
CATALOGUE_ARGS="--title-seconds 5" sandbox_start "$build/tools/catalogue-server/tavuro-catalogue"
stream="$base/stream/1000.mp3"
playstation="$build/tests/e2e/playstation"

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

names=("playing" "playing and recording")
declare -a results
for round in $(seq "$rounds"); do
  rm -rf "$work/recordings"
  line=()
  line+=("$(measure "$playstation" "$stream" 3600 pulse)")
  line+=("$(measure "$playstation" "$stream" 3600 pulse "record=$work/recordings")")
  files=$(find "$work/recordings" -type f 2>/dev/null | wc -l)
  echo "round $round:$(for i in "${!names[@]}"; do printf ' %s %s%%;' "${names[$i]}" "${line[$i]}"; done) files recorded: $files"
  for i in "${!line[@]}"; do results[$i]="${results[$i]:-} ${line[$i]}"; done
done
echo "medians over $rounds rounds of ${duration}s, % of one core:"
for i in "${!names[@]}"; do
  echo "  ${names[$i]}: $(tr ' ' '\n' <<<"${results[$i]}" | grep . | median)"
done

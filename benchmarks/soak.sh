#!/usr/bin/env bash
# The app left playing for a long time, as a listener leaves it: under Xvfb
# with a private PulseAudio null sink and the development catalogue server, a
# station with inline now-playing artwork (a new record every minute, polled
# every 15 s) plays from start-up. Resident memory is sampled every 30 s; the
# report gives it one minute in, ten minutes in (once the player's buffers and
# caches have filled) and at the end, its peak, its slope per hour (least
# squares over the samples after the first ten minutes, or after the first
# minute in a shorter run) and how fast the log grows. The samples (seconds,
# resident kB, log bytes) are kept in SAMPLES when it is set.
# Usage: benchmarks/soak.sh [MINUTES]   (default 30; after scripts/build)
# Leaves out: sleep and resume, network changes, other stations and screens,
# and what the system's memory pressure would return (resident, not heap, size).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
minutes=${1:-30}
station=1010 # MP3, now-playing records with inline data: artwork

source "$root/tests/e2e/sandbox.sh"
sandbox_start "$build/tools/catalogue-server/tavuro-catalogue" with-display
app=$(sandbox_app "$build/src/tavuro-radio")
sandbox_play_on_start "$station"

"$app" >"$work/app.log" 2>&1 &
pid=$!
pids+=($pid)
for _ in $(seq 300); do grep -q 'Playback started successfully' "$work/app.log" && break; sleep 0.1; done
grep -q 'Playback started successfully' "$work/app.log" || { echo "the station did not play"; tail "$work/app.log"; exit 1; }

start=$(date +%s)
: >"$work/samples"
while (( $(date +%s) - start < minutes * 60 )); do
  kill -0 "$pid" 2>/dev/null || { echo "the app ended during the soak"; tail "$work/app.log"; exit 1; }
  echo "$(( $(date +%s) - start )) $(awk '/VmRSS/ { print $2 }' "/proc/$pid/status") $(stat -c %s "$work/app.log")" >>"$work/samples"
  sleep 30
done

# The slope leaves out the first ten minutes when the run is long enough to
# have twenty samples after them.
from=$(awk '$1 >= 600 { n++ } END { print (n >= 20 ? 600 : 60) }' "$work/samples")
awk -v minutes="$minutes" -v from="$from" '
  $1 >= 60 && !first { first = $2 }
  $1 >= 600 && !ten { ten = $2 }
  $2 > peak { peak = $2 }
  $1 >= from { n++; sx += $1; sy += $2; sxx += $1 * $1; sxy += $1 * $2; if (!log0) { log0 = $3; t0 = $1 } last = $2; log1 = $3; t1 = $1 }
  END {
    slope = (n * sxy - sx * sy) / (n * sxx - sx * sx) # kB per second
    printf "soak of %d min while playing with now-playing polls (%d samples)\n", minutes, NR
    printf "resident memory at 1 min: %.1f MB", first / 1024
    if (ten) printf ", at 10 min: %.1f MB", ten / 1024
    printf ", at the end: %.1f MB, peak: %.1f MB\n", last / 1024, peak / 1024
    printf "slope after %d min: %+.2f MB per hour\n", from / 60, slope * 3600 / 1024
    printf "log growth: %.1f kB per hour\n", (log1 - log0) / (t1 - t0) * 3600 / 1024
  }' "$work/samples"
[ -z "${SAMPLES:-}" ] || cp "$work/samples" "$SAMPLES"
echo "now-playing records fetched: $(grep -c 'Got metadata' "$work/app.log"); reconnects: $(grep -c 'Stream dropped' "$work/app.log" || true)"

#!/usr/bin/env bash
# Measures play-to-first-sound for the app's player and for bare mpv on a
# local live stream, through a private PulseAudio null sink.
# Usage: benchmarks/first_sound.sh [RUNS]   (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${1:-9}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work HOME=$work
export PULSE_SERVER=unix:$work/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --load="module-native-protocol-unix socket=$work/native auth-anonymous=1" \
  --load="module-null-sink sink_name=tav_sink" >"$work/pulse.log" 2>&1 &
pids+=($!)
"$build/tools/catalogue-server/tavuro-catalogue" --port 0 >"$work/catalogue.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && grep -q Listening "$work/catalogue.log" && break
  sleep 0.1
done
base=$(sed -n 's/^\[Catalogue\] Listening on //p' "$work/catalogue.log")
pactl set-default-sink tav_sink
"$build/benchmarks/bench_first_sound" "$base/stream/1001.mp3" "$runs"

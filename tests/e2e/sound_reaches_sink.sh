#!/usr/bin/env bash
# Plays a station from the development catalogue server through a private
# PulseAudio null sink, records the sink's monitor and checks that the
# recording is loud enough to be the station and not silence.
set -euo pipefail
playstation=$1
catalogue=$2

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
"$catalogue" --port 0 >"$work/catalogue.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && grep -q Listening "$work/catalogue.log" && break
  sleep 0.1
done
base=$(sed -n 's/^\[Catalogue\] Listening on //p' "$work/catalogue.log")
[ -n "$base" ] || { echo "catalogue server did not start"; exit 1; }
pactl set-default-sink tav_sink

parecord -d tav_sink.monitor --file-format=wav "$work/heard.wav" &
recorder=$!
pids+=($recorder)
"$playstation" "$base/stream/1001.mp3" 4 pulse
kill "$recorder"; wait "$recorder" 2>/dev/null || true

rms=$(sox "$work/heard.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
echo "RMS amplitude heard at the sink: $rms"
awk -v rms="$rms" 'BEGIN { exit !(rms > 0.02) }' || { echo "FAIL: the sink heard silence"; exit 1; }
echo "1 passed, 0 failed"

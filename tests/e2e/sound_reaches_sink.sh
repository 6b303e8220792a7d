#!/usr/bin/env bash
# Plays a station from the development catalogue server through a private
# PulseAudio null sink, records the sink's monitor and checks that the
# recording is loud enough to be the station and not silence.
set -euo pipefail
playstation=$1
catalogue=$2

source "$(dirname "$0")/sandbox.sh"
sandbox_start "$catalogue"

parecord -d tav_sink.monitor --file-format=wav "$work/heard.wav" &
recorder=$!
pids+=($recorder)
"$playstation" "$base/stream/1001.mp3" 4 pulse
kill "$recorder"; wait "$recorder" 2>/dev/null || true

rms=$(sox "$work/heard.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
echo "RMS amplitude heard at the sink: $rms"
awk -v rms="$rms" 'BEGIN { exit !(rms > 0.02) }' || { echo "FAIL: the sink heard silence"; exit 1; }
echo "1 passed, 0 failed"

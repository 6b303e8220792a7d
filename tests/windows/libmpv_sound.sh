#!/usr/bin/env bash
# The Windows build of libmpv and its ffmpeg (from scripts/windows-deps)
# under Wine: an MP3 stream from a loopback HTTP server is played through
# WASAPI, which Wine hands to PulseAudio; a private null sink's monitor is
# recorded and must hold the tone, not silence.
#   libmpv_sound.sh PREFIX BUILD_DIR
set -euo pipefail
prefix=$1
build=$2
triple=x86_64-w64-mingw32
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$triple-gcc-posix" -O2 -Wall "$here/mpvplay.c" -I"$prefix/include" -L"$prefix/lib" -lmpv -o "$build/mpvplay.exe"

# Four seconds of a 440 Hz tone as a 128 kbit/s MP3, served over loopback HTTP.
mkdir -p "$work/www"
sox -n -r 44100 -c 2 "$work/tone.wav" synth 8 sine 440 vol 0.5
mpv --no-config --really-quiet "$work/tone.wav" --o="$work/www/tone.mp3" --of=mp3 --oac=libmp3lame \
  --oacopts=b=128k
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/www" > "$work/http.log" 2>&1 &
pids+=($!)

export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:$work/native
HOME=$work pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --load="module-native-protocol-unix socket=$work/native auth-anonymous=1" \
  --load="module-null-sink sink_name=tav_sink" > "$work/pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
  pactl info > /dev/null 2>&1 && grep -q 'port' "$work/http.log" && break
  sleep 0.1
done
pactl set-default-sink tav_sink
port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/http.log" | head -1)

parecord -d tav_sink.monitor --file-format=wav "$work/heard.wav" &
recorder=$!
pids+=($recorder)
status=0
wine "$build/mpvplay.exe" "http://127.0.0.1:$port/tone.mp3" 3 wasapi || status=$?
kill "$recorder"; wait "$recorder" 2>/dev/null || true
[ "$status" -eq 0 ] || { echo "FAIL: libmpv did not play 3 s (exit $status)"; echo "0 passed, 1 failed"; exit 1; }

rms=$(sox "$work/heard.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
echo "RMS amplitude heard at the sink: $rms"
awk -v rms="$rms" 'BEGIN { exit !(rms > 0.05) }' || { echo "FAIL: the sink heard silence"; echo "0 passed, 1 failed"; exit 1; }
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# "Even out loudness" heard at a private PulseAudio null sink: two stations
# whose streams are the same tones 24 dB apart reach the sink as far apart
# with the levelling off, within 3 dB of each other with it on, and never
# clipped.
set -euo pipefail
playstation=$1
catalogue=$2

source "$(dirname "$0")/sandbox.sh"

# The server's own loops, with its first two 128 kbit/s MP3 loops made again
# at two levels 24 dB apart: stations whose id leaves 0 when divided by 3
# play loop128-a, those that leave 1 play loop128-b.
media=$work/media
mkdir -p "$media"
cp "$(dirname "$catalogue")"/media/* "$media/"
make_loop() {
  sox -n -r 44100 -c 2 -b 16 "$work/$1.wav" synth 12 sine 440 sine 660 tremolo 2 40 gain "$2"
  mpv --no-config --really-quiet "$work/$1.wav" --o="$media/$1.mp3" --of=mp3 --oac=libmp3lame --oacopts=b=128000
}
make_loop loop128-a -4
make_loop loop128-b -28
CATALOGUE_ARGS="--media $media" sandbox_start "$catalogue"

# The first station of the sample catalogue that plays a plain 128 kbit/s MP3
# stream and whose id leaves REMAINDER when divided by 3.
station_with() {
  python3 - "$base" "$1" <<'PY'
import json, sys, urllib.request
base, remainder = sys.argv[1], int(sys.argv[2])
for sid in range(1000, 1300):
    if sid % 3 != remainder:
        continue
    try:
        with urllib.request.urlopen(f"{base}/api/radio/stations/{sid}", timeout=5) as answer:
            station = json.load(answer)["data"]
    except Exception:
        continue
    if station.get("bitrate") == 128 and station.get("url", "").endswith(f"/stream/{sid}.mp3"):
        print(station["url"])
        break
PY
}
loud_url=$(station_with 0)
quiet_url=$(station_with 1)
[ -n "$loud_url" ] && [ -n "$quiet_url" ] || { echo "FAIL: no plain MP3 stations in the catalogue"; exit 1; }

db() { awk -v r="$1" 'BEGIN { printf "%.2f", 20 * log(r) / log(10) }'; }
stat_of() { sox "$1" -n "${@:2}" stat 2>&1; }
rms_of() { stat_of "$@" | awk '/RMS +amplitude/ {print $3}'; }
peak_of() { stat_of "$@" | awk '/Maximum amplitude/ {print $3}'; }

# Plays URL (levelled with "even"), waits until the sink hears it, and once
# the levelling has settled keeps three seconds of what the sink hears in
# $work/heard.wav.
listen() {
  "$playstation" "$1" 60 pulse ${2:-} >"$work/play.log" 2>&1 &
  local player=$!
  pids+=($player)
  local heard=""
  for _ in $(seq 30); do
    timeout 1 parecord -d tav_sink.monitor --file-format=wav "$work/probe.wav" 2>/dev/null || true
    if awk -v r="$(rms_of "$work/probe.wav")" 'BEGIN { exit !(r > 0.002) }'; then heard=1; break; fi
  done
  [ -n "$heard" ] || { echo "FAIL: the sink never heard $1"; cat "$work/play.log"; exit 1; }
  timeout 5 parecord -d tav_sink.monitor --file-format=wav "$work/taken.wav" 2>/dev/null || true
  kill "$player"; wait "$player" 2>/dev/null || true
  sox "$work/taken.wav" "$work/heard.wav" trim 1.5 3
}

source_gap=$(awk -v a="$(db "$(rms_of "$work/loop128-a.wav")")" -v b="$(db "$(rms_of "$work/loop128-b.wav")")" \
  'BEGIN { printf "%.2f", a - b }')
echo "The two streams are made $source_gap dB apart"

failed=0
for setting in off on; do
  even=""; [ "$setting" = on ] && even=even
  listen "$loud_url" $even
  loud=$(db "$(rms_of "$work/heard.wav")"); loud_peak=$(peak_of "$work/heard.wav")
  listen "$quiet_url" $even
  quiet=$(db "$(rms_of "$work/heard.wav")"); quiet_peak=$(peak_of "$work/heard.wav")
  gap=$(awk -v a="$loud" -v b="$quiet" 'BEGIN { printf "%.2f", a - b }')
  echo "levelling $setting: loud station $loud dB (peak $loud_peak), quiet station $quiet dB (peak $quiet_peak), $gap dB apart"
  if [ "$setting" = off ]; then
    # Heard as they are: as far apart as they were made.
    awk -v g="$gap" -v s="$source_gap" 'BEGIN { d = g - s; exit !(d < 1.5 && d > -1.5) }' \
      || { echo "FAIL: with the levelling off the stations should stay $source_gap dB apart"; failed=1; }
  else
    awk -v g="$gap" 'BEGIN { exit !(g < 3 && g > -3) }' \
      || { echo "FAIL: with the levelling on the stations should be within 3 dB"; failed=1; }
    awk -v a="$loud_peak" -v b="$quiet_peak" 'BEGIN { exit !(a < 0.99 && b < 0.99) }' \
      || { echo "FAIL: the levelled sound reached full scale"; failed=1; }
  fi
done
[ "$failed" = 0 ] || exit 1
echo "1 passed, 0 failed"

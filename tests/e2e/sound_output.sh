#!/usr/bin/env bash
# The sound output of one's choice, heard where it should be: with a second
# null sink chosen in the stored settings, the station plays there and not at
# the default sink; when that sink goes away, the default sink plays and the
# app says so; when it comes back, it plays there again.
set -euo pipefail
app=$1
catalogue=$2
here=$(dirname "$0")
source "$here/sandbox.sh"
source "$here/window.sh"

sandbox_start "$catalogue" with-display
other_sink() { pactl load-module module-null-sink sink_name=tav_other sink_properties=device.description=Other; }
module=$(other_sink)
app_copy=$(sandbox_app "$app")
dir="$XDG_DATA_HOME/Tavuro/Tavuro Radio"
mkdir -p "$dir"
printf '{"tavuro.tav_play_on_start":true,"tavuro.tav_last_station":1001,"tavuro.tav_audio_device":"pulse/tav_other"}' \
  >"$dir/preferences.json"

"$app_copy" >"$work/app.log" 2>&1 &
pids+=($!)
waitlog '\[AudioService\] Playback started successfully' 300 || fail "the station did not play"
heard_within 10 tav_other || fail "the chosen output did not hear the station"
! sink_loud tav_sink || fail "the default output heard the station too"
echo "ok: heard at the chosen output only"

pactl unload-module "$module"
waitlog '\[SoundOutput\] Playing on the system default' 100 || fail "the app did not turn to the default output"
heard_within 10 tav_sink || fail "the default output did not take over"
echo "ok: the default output took over when the chosen one went"

module=$(other_sink)
waitlog '\[SoundOutput\] Playing on pulse/tav_other' 100 || fail "the app did not return to the chosen output"
heard_within 10 tav_other || fail "the chosen output was not heard again"
echo "ok: back at the chosen output"
echo "PASS: the chosen sound output is followed as it comes and goes"

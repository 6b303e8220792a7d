#!/usr/bin/env bash
# The sleep timer as a listener hears it, with its minutes shortened to one
# second each (TAVURO_SLEEP_MINUTE_MS): chosen from the player screen by
# keyboard, left running with the window hidden, the sound at the sink falls
# over the last ten seconds and ends; playback is stopped, not paused, and
# the volume is back at its setting.
# With a third argument, screenshots of the menu and the running timer go there.
set -euo pipefail
app=$1
catalogue=$2
shots=${3:-}

here=$(dirname "$0")
source "$here/sandbox.sh"
source "$here/window.sh"
sandbox_start "$catalogue" with-display
sandbox_dbus
app=$(sandbox_app "$app")
mpris() { playerctl -p tavuro_radio "$@" 2>/dev/null || true; }

# Plays station 1001 by itself, at a volume of 0.9.
prefs_dir="$XDG_DATA_HOME/Tavuro/Tavuro Radio"
mkdir -p "$prefs_dir"
printf '{"tavuro.tav_play_on_start":true,"tavuro.tav_last_station":1001,"tavuro.tav_volume":0.9}' >"$prefs_dir/preferences.json"
export TAVURO_SLEEP_MINUTE_MS=1000
sandbox_launch "$app"
waitlog 'Playback started successfully' 150 || fail "the station did not play"
sleep 1.5
sandbox_focus
xdotool mousemove $((wx + 120)) $((wy + 584)) click 1 # the mini player opens the player
sleep 1
# From the close button, Tab goes to the sleep timer button; Enter opens its
# menu, Down and Enter take 15.
xdotool key --delay 80 Tab Return
sleep 0.5
shot sleep-menu
xdotool key --delay 80 Down Return
waitlog 'Playback stops in 15 minutes' 30 || fail "the timer did not start"
sleep 0.5
shot sleep-timer
xdotool windowunmap "$window" # it keeps running with the window away

# Twenty seconds at the sink, one RMS level per second.
timeout 20 parecord -d tav_sink.monitor --file-format=wav "$work/fade.wav" 2>/dev/null || true
levels=()
for s in $(seq 0 19); do
  levels+=("$(sox "$work/fade.wav" -n trim "$s" 1 stat 2>&1 | awk '/RMS +amplitude/ {print $3}')")
done
echo "RMS per second: ${levels[*]}"
waitlog 'Time is up; playback stopped' 10 || fail "the timer did not end"
# A second the recording does not fully hold (parecord starts late on a
# loaded machine, so the last second may be cut; sox says "-nan" for those)
# is left out, not counted as silence or sound.
mean() { printf '%s\n' "$@" | awk '$1 !~ /nan/ && $1 != "" { s += $1; n++ } END { print n ? s / n : 0 }'; }
before=$(mean "${levels[@]:0:3}")   # before the fade
mid=$(mean "${levels[@]:8:2}")      # halfway through it
late=$(mean "${levels[@]:11:2}")    # near its end
after=$(mean "${levels[@]:17:3}")   # after the stop
echo "before $before, mid-fade $mid, late $late, after $after"
awk -v b="$before" 'BEGIN { exit !(b > 0.02) }' || fail "no sound before the fade"
awk -v b="$before" -v m="$mid" 'BEGIN { exit !(m < 0.8 * b) }' || fail "the sound did not fall halfway through the fade"
awk -v m="$mid" -v l="$late" 'BEGIN { exit !(l < m) }' || fail "the sound did not keep falling"
awk -v a="$after" 'BEGIN { exit !(a < 0.002) }' || fail "the sound did not end"
volume=$(mpris volume)
awk -v v="$volume" 'BEGIN { exit !(v > 0.89 && v < 0.91) }' || fail "the volume is $volume, not back at its setting (0.9)"
grep -q '"tavuro.tav_volume":0.9' "$prefs_dir/preferences.json" || fail "the stored volume changed"
# Stopped, not paused: playing again opens the stream anew.
plays=$(grep -c 'AudioService\] Playing:' "$work/app.log")
mpris play-pause
waitlog "Playback started successfully" 50
sleep 1
[ "$(grep -c 'AudioService\] Playing:' "$work/app.log")" -gt "$plays" ] || fail "playing again resumed a paused stream"
heard_within || fail "no sound when played again"
echo "PASS: the sleep timer fades, stops, and gives the volume back"

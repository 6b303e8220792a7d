#!/usr/bin/env bash
# The real app under Xvfb with a private PulseAudio null sink, against the
# development catalogue server, driven like a person would drive it:
# the splash gives way to the home screen and the first page shows; a click
# on a row plays the station (its sound reaches the sink) and the mini player
# appears; scrolling to the end loads page 2; choosing a genre reloads; and
# with play-on-start set, the next start plays the last station by itself.
# With a second argument, screenshots are written to that folder. With
# QSG_RHI_BACKEND=opengl set, the window must be drawn through OpenGL, as on
# a machine with a graphics device, rather than in software.
set -euo pipefail
app=$1
catalogue=$2
shots=${3:-}

source "$(dirname "$0")/sandbox.sh"
fail() { echo "FAIL: $*"; echo "--- app log (tail)"; tail -n 30 "$work/app.log" || true; exit 1; }
sandbox_start "$catalogue" with-display
app=$(sandbox_app "$app")

shot() { [ -z "$shots" ] || import -window root -crop "400x700+$wx+$wy" "$shots/$1.png"; }
# The colour of one pixel of the window, as #RRGGBB.
pixel() { import -window root -crop "1x1+$((wx + $1))+$((wy + $2))" txt:- | grep -o '#[0-9A-F]\{6\}' | head -1; }
click() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; }
waitlog() { for _ in $(seq "${2:-100}"); do grep -q "$1" "$work/app.log" && return 0; sleep 0.1; done; return 1; }

sandbox_launch "$app"
echo "window at $wx,$wy, ${WIDTH}x$HEIGHT"
if grep -q 'Drawing the window in software' "$work/app.log"; then
  echo "drawn in software"
  [ -z "${QSG_RHI_BACKEND:-}" ] || fail "drawn in software although QSG_RHI_BACKEND=$QSG_RHI_BACKEND"
fi
[ "$WIDTH" = 400 ] && [ "$HEIGHT" = 700 ] || fail "window is ${WIDTH}x$HEIGHT, not 400x700"

sleep 0.7
shot splash
[ "$(pixel 200 80)" = "#121212" ] || fail "the splash page is not the background colour"

waitlog 'stations?page=1&limit=50' || fail "the first page was not asked for"
waitlog '<-- 200 OK .*stations?page=1' || fail "the first page did not arrive"
sleep 2
shot home
# The home header is drawn on the surface colour.
[ "$(pixel 300 20)" = "#1E1E1E" ] || fail "the home screen did not replace the splash"

# A click on the first row plays it.
parecord -d tav_sink.monitor --file-format=wav "$work/heard.wav" &
recorder=$!
pids+=($recorder)
click 160 180
waitlog '\[AudioService\] Playback started successfully' 150 || fail "playback did not start"
sleep 3
kill "$recorder"; wait "$recorder" 2>/dev/null || true
rms=$(sox "$work/heard.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
echo "RMS amplitude heard at the sink: $rms"
awk -v rms="$rms" 'BEGIN { exit !(rms > 0.02) }' || fail "the sink heard silence"
[ "$(pixel 280 556)" = "#1E1E1E" ] || fail "the mini player did not appear"
shot playing

# The volume popup, then away with it.
click 372 584
sleep 0.6
shot volume
xdotool key Escape
click 200 60
sleep 0.4

# Scrolling to the end of the list asks for page 2.
xdotool mousemove $((wx + 200)) $((wy + 350))
for _ in $(seq 40); do xdotool click 5; done
waitlog 'stations?page=2&limit=50' || fail "scrolling to the end did not load page 2"

# A genre from the chip's menu reloads the list with it.
click 50 120
sleep 0.8
shot genre-menu
click 100 175
waitlog 'stations?page=1&limit=50&genre=' || fail "choosing a genre did not reload"
sleep 1
shot genre-chosen

kill -0 "$app_pid" || fail "the app is gone"

# With play-on-start set, the next start plays the station saved as last.
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
prefs="$XDG_DATA_HOME/Tavuro/Tavuro Radio/preferences.json"
grep -q '"tavuro.tav_last_station":1000' "$prefs" || fail "the last station was not saved: $(cat "$prefs")"
sed -i 's/^{/{"tavuro.tav_play_on_start":true,/' "$prefs"
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
waitlog '\[AutoPlay\] playOnStart: true, lastStationId: 1000' 100 || fail "auto-play did not read the settings"
waitlog '\[AutoPlay\] Playing station: ' 100 || fail "auto-play did not play the last station"
waitlog '\[AudioService\] Playback started successfully' 150 || fail "auto-play did not start playback"
echo "5 passed, 0 failed"

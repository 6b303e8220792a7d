#!/usr/bin/env bash
# The app as a desktop citizen, in a private D-Bus session under Xvfb with a
# private PulseAudio sink: a second start hands over to the first and ends at
# once; a copy killed with -9 does not stop the next start; media keys
# (playerctl over MPRIS) see the station and what it plays, pause and resume
# the sound at the sink, and stop it; Raise brings the window back; Quit runs
# the exit path and ends the process with 0.
set -euo pipefail
app=$1
catalogue=$2

source "$(dirname "$0")/sandbox.sh"
fail() { echo "FAIL: $*"; echo "--- app log (tail)"; tail -n 30 "$work/app.log" || true; exit 1; }
sandbox_start "$catalogue" with-display
app=$(sandbox_app "$app")
sandbox_dbus
waitlog() { for _ in $(seq "${2:-100}"); do grep -q "$1" "$work/app.log" && return 0; sleep 0.1; done; return 1; }
mpris() { playerctl -p tavuro_radio "$@"; }

sandbox_play_on_start 1010

"$app" >"$work/app.log" 2>&1 &
first=$!
pids+=($first)
waitlog 'Playback started successfully' 150 || fail "the first copy did not play"
waitlog 'SMTC initialized' || fail "the media controls did not start"

# A second start: hands over, ends with 0 within a second, no window of its own.
start=$(date +%s%N)
set +e
"$app" --from second >"$work/second.log" 2>&1
code=$?
set -e
ms=$((($(date +%s%N) - start) / 1000000))
echo "second start ended with $code after $ms ms"
[ "$code" = 0 ] || fail "the second start ended with $code"
((ms < 1000)) || fail "the second start took $ms ms"
waitlog 'Another start handed over its arguments: \["--from","second"\]' || fail "the hand-over was not logged"
! grep -q 'Catalogue server' "$work/second.log" || fail "the second start went on to start the app"

# Media keys over MPRIS.
dbus-monitor "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'" \
  >"$work/signals.log" 2>&1 &
pids+=($!)
sleep 0.5
[ "$(mpris status)" = Playing ] || fail "MPRIS status is $(mpris status), not Playing"
title=$(mpris metadata xesam:title)
album=$(mpris metadata xesam:album)
echo "MPRIS: $(mpris metadata xesam:artist) - $title, album $album, art $(mpris metadata mpris:artUrl || true)"
[ -n "$title" ] && [ -n "$album" ] || fail "MPRIS shows no title or album"
! grep -q '^data:' <<<"$(mpris metadata mpris:artUrl || true)" || fail "MPRIS was given inline artwork"
heard_within || fail "no sound before pausing"
mpris play-pause
sleep 0.8
! sink_loud || fail "play-pause did not silence the sink"
[ "$(mpris status)" = Paused ] || fail "MPRIS status after pause is $(mpris status)"
mpris play-pause
sleep 1.5
heard_within || fail "play-pause did not bring the sound back"
mpris stop
sleep 0.8
! sink_loud || fail "stop did not silence the sink"
mpris play
sleep 1.5
heard_within || fail "play after stop did not bring the sound back"
# The sound server's mixer names the stream after the app, not the player library,
# both the program and its stream.
inputs=$(pactl list sink-inputs)
grep -qF 'application.name = "Tavuro Radio"' <<<"$inputs" || fail "the stream is not named Tavuro Radio"
grep -qF 'media.name = "Tavuro Radio"' <<<"$inputs" ||
  fail "the stream's own name is not Tavuro Radio: $(grep -F 'media.name' <<<"$inputs")"
# A now-playing record reached the controls as a change of their properties.
grep -q 'xesam:title' "$work/signals.log" || fail "no PropertiesChanged with metadata was seen"
echo "PropertiesChanged signals seen: $(grep -c 'member=PropertiesChanged' "$work/signals.log")"

# Raise shows the window; Quit runs the tray's exit path.
window=$(xdotool search --name "^Tavuro Radio$" | head -1)
xdotool windowunmap --sync "$window"
dbus-send --session --dest=org.mpris.MediaPlayer2.tavuro_radio --type=method_call /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Raise
for _ in $(seq 50); do xdotool search --onlyvisible --name "^Tavuro Radio$" >/dev/null && break; sleep 0.1; done
xdotool search --onlyvisible --name "^Tavuro Radio$" >/dev/null || fail "Raise did not show the window"
dbus-send --session --dest=org.mpris.MediaPlayer2.tavuro_radio --type=method_call /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Quit
sandbox_wait_exit "$first" 5
[ "$exit_code" = 0 ] || fail "Quit ended the app with $exit_code"
for line in 'Starting clean exit...' 'Running exit cleanup...' 'Disposing SMTC...' 'SMTC disposed successfully' \
    'Exit cleanup complete' 'Clean exit complete'; do
  grep -qF "$line" "$work/app.log" || fail "the exit path did not log: $line"
done

# A copy killed outright leaves its socket behind; the next start is first all the same.
"$app" >"$work/app.log" 2>&1 &
third=$!
pids+=($third)
waitlog 'Catalogue server' || fail "the third copy did not start"
kill -9 "$third"
wait "$third" 2>/dev/null || true
"$app" >"$work/app.log" 2>&1 &
fourth=$!
pids+=($fourth)
waitlog 'Catalogue server' || fail "a start after kill -9 did not become the first copy"
kill -0 "$fourth" || fail "the start after kill -9 ended"
echo "1 passed, 0 failed"

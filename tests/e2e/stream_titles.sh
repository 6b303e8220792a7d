#!/usr/bin/env bash
# Titles from the stream itself and the song history, as a listener meets
# them: a station the catalogue has no now-playing record for plays; the
# title its stream carries shows in the mini player and in the system's media
# controls (MPRIS), and changes when the stream's title changes. After a
# restart the history screen, opened from the player screen, lists both
# titles, each with a name a screen reader can say.
# With a third argument, a screenshot of the history goes there.
set -euo pipefail
app=$1
catalogue=$2
shots=${3:-}

here=$(dirname "$0")
source "$here/sandbox.sh"
source "$here/window.sh"
# Stations without a record change their stream title every 4 seconds.
CATALOGUE_ARGS="--title-seconds 4" window_sandbox
history_file="$XDG_DATA_HOME/Tavuro/Tavuro Radio/history.json"

mpris() { playerctl -p tavuro_radio "$@" 2>/dev/null || true; }
# The mini player reads what MPRIS shows now (read again on each try, as the
# title moves on every few seconds).
mini_reads_mpris() {
  local tree now
  for _ in $(seq 10); do
    now="$(mpris metadata xesam:artist) - $(mpris metadata xesam:title)"
    tree=$(atspi dump)
    grep -qF "Now playing: $now," <<<"$tree" && return 0
    sleep 0.3
  done
  fail "the mini player does not read the stream's title $now: $(grep -i "now playing" <<<"$tree")"
}

# Station 1000 has no now-playing record on the development server.
[ "$(curl -s "$base/api/radio/stations/1000/now-playing")" = '{"data":null}' ] || fail "station 1000 has a record"
sandbox_play_on_start 1000
sandbox_launch "$app"
waitlog 'Playback started successfully' 150 || fail "the station did not play"
heard_within || fail "no sound at the sink"

# The media controls show the stream's title, split into artist and title:
# what MPRIS shows is the last title the app took from the stream.
waitlog 'Stream title: ' 150 || fail "no stream title arrived"
first="" artist=""
for _ in $(seq 100); do
  first=$(mpris metadata xesam:title); artist=$(mpris metadata xesam:artist)
  [ "$(grep -o 'Stream title: .*' "$work/app.log" | tail -1)" = "Stream title: $artist - $first" ] && break
  sleep 0.1
done
[ "$(grep -o 'Stream title: .*' "$work/app.log" | tail -1)" = "Stream title: $artist - $first" ] \
  || fail "MPRIS shows $artist - $first, not the stream's title"
echo "MPRIS: $artist - $first"
mini_reads_mpris

# It changes as the stream's title does.
second=""
for _ in $(seq 150); do
  second=$(mpris metadata xesam:title)
  [ -n "$second" ] && [ "$second" != "$first" ] && break
  sleep 0.1
done
[ -n "$second" ] && [ "$second" != "$first" ] || fail "the title did not change from $first"
second_artist=$(mpris metadata xesam:artist)
echo "MPRIS after the change: $second_artist - $second"
mini_reads_mpris

# Both are in the history after a restart, on the history screen.
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
grep -qF "\"title\":\"$first\"" "$history_file" && grep -qF "\"title\":\"$second\"" "$history_file" \
  || fail "the history file lacks a title: $(head -c 400 "$history_file")"
sandbox_launch "$app"
waitlog 'Playback started successfully' 150 || fail "the station did not play after the restart"
sleep 1.5
xdotool mousemove $((wx + 120)) $((wy + 584)) click 1 # the mini player's station
sleep 1
xdotool mousemove $((wx + 212)) $((wy + 28)) click 1 # the player's history button
sleep 1
tree=$(atspi dump)
grep -qF "list item \"$first by $artist, on " <<<"$tree" || fail "the history does not list $first: $(grep 'list item' <<<"$tree" | head -5)"
grep -qF "list item \"$second by $second_artist, on " <<<"$tree" || fail "the history does not list $second"
atspi check >"$work/atspi-check.txt" || { cat "$work/atspi-check.txt"; fail "unnamed controls on the history screen"; }
echo "history: $(tail -1 "$work/atspi-check.txt")"
shot history
echo "PASS: stream titles reach the mini player and MPRIS, change with the stream, and are kept in the history"

#!/usr/bin/env bash
# Favourites while the catalogue server cannot be reached: the app talks to
# the catalogue through a forwarder, which is stopped after a first run; the
# stations' streams stay up, as they are elsewhere. After a restart the last
# station plays by itself, the Favourites tab lists the favourites and says
# the list may be out of date, and a favourite plays with a click.
# With a third argument, a screenshot of the offline favourites goes there.
set -euo pipefail
app=$1
catalogue=$2
shots=${3:-}

here=$(dirname "$0")
source "$here/sandbox.sh"
source "$here/window.sh"
sandbox_start "$catalogue" with-display
sandbox_dbus
sandbox_atspi

# The app reaches the catalogue only through the forwarder.
coproc FORWARD { exec /usr/bin/python3 "$here/forward.py" "${base##*:}"; }
pids+=($FORWARD_PID)
read -r port <&"${FORWARD[0]}"
app=$(sandbox_app "$app")
printf '[server]\nbaseUrl=http://127.0.0.1:%s\n' "$port" >"$work/bin/tavuro-radio.ini"
names=()
for id in 1001 1004; do names+=("$(curl -s "$base/api/radio/stations/$id" | sed 's/.*"name":"\([^"]*\)".*/\1/')"); done
prefs_dir="$XDG_DATA_HOME/Tavuro/Tavuro Radio"
mkdir -p "$prefs_dir"
printf '{"tavuro.tav_play_on_start":true,"tavuro.tav_last_station":1001,"tavuro.tav_favorites":"[1004,1001]"}' \
  >"$prefs_dir/preferences.json"

# First run, catalogue up: the records are kept.
sandbox_launch "$app"
waitlog 'Playback started successfully' 150 || fail "the first run did not play"
for _ in $(seq 50); do
  grep -q '"id":1001' "$prefs_dir/stations.json" 2>/dev/null && grep -q '"id":1004' "$prefs_dir/stations.json" && break
  sleep 0.1
done
grep -q '"id":1004' "$prefs_dir/stations.json" || fail "the favourites' records were not kept"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true

# The catalogue becomes unreachable; its streams do not.
kill "$FORWARD_PID"; wait "$FORWARD_PID" 2>/dev/null || true
! curl -s -m 2 "http://127.0.0.1:$port/api/radio/stations" >/dev/null || fail "the catalogue is still reachable"
sandbox_launch "$app"
waitlog 'Playback started successfully' 200 || fail "play-on-start did not play the last station offline"
heard_within || fail "no sound from the last station offline"
sandbox_focus
xdotool mousemove $((wx + 200)) $((wy + 660)) click 1 # the Favorites tab
waitlog 'showing the favourites kept offline' 100 || fail "the favourites were not taken from the kept records"
sleep 1
tree=$(atspi dump)
for name in "${names[@]}"; do
  grep -qF "list item \"$name" <<<"$tree" || fail "the offline favourites lack $name: $(grep 'list item' <<<"$tree" | head -4)"
done
grep -qF "Offline: this list may be out of date" <<<"$tree" || fail "the tab does not say it is offline"
shot favorites-offline
# The first row is 1004: a click plays it.
xdotool mousemove $((wx + 150)) $((wy + 175)) click 1
waitlog 'Playing: .*/stream/1004' 50 || fail "a click on the offline favourite did not play it"
waitlog 'stream/1004.* (attempt 1)' 10
heard_within || fail "no sound from the offline favourite"
echo "PASS: favourites list and play with the catalogue down"

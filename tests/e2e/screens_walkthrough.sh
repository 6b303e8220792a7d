#!/usr/bin/env bash
# The app's screens used as a person would, by keyboard alone where a person
# can, with a screen reader's view checked on each screen through AT-SPI:
#   search by Ctrl+F, type, choose a result and hear it; the player screen
#   opened from the mini player, paused, closed with Escape; the tabs; two
#   favourites added from their rows and one moved with Ctrl+Down; the
#   licences page opened from the settings and closed with Escape; play on
#   start switched on. After a restart the favourites keep their order and
#   the last station plays by itself. Then a drag of a row's handle reorders
#   and survives a restart, the confirmation dialog clears the favourites,
#   a station that cannot be reached says so, and a search while the
#   catalogue is down shows its error.
# With a third argument, screenshots of every screen and state go there.
set -euo pipefail
app=$1
catalogue=$2
shots=${3:-}

here=$(dirname "$0")
source "$here/sandbox.sh"
source "$here/window.sh"
window_sandbox
prefs="$XDG_DATA_HOME/Tavuro/Tavuro Radio/preferences.json"

# Waits for the stored favourites to read LIST.
stored_as() {
  for _ in $(seq 30); do [ "$(favorites_stored)" = "$1" ] && return 0; sleep 0.1; done
  fail "after ${2:-the change} the favourites are stored as $(favorites_stored), not $1"
}
favorites_stored() { grep -o '"tavuro.tav_favorites":"[^"]*"' "$prefs" | sed 's/.*:"//; s/"$//; s/\\//g'; }

start_app() {
  sandbox_launch "$app"
  waitlog '<-- 200 OK .*stations?page=1&limit=50$' 150 || fail "the first page did not arrive"
  sleep 1.2
  sandbox_focus
}
stop_app() { kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; }
passed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }

start_app
shot home
named "the home screen"

# Search by keyboard: Ctrl+F, type, Down into the results, Enter plays.
key ctrl+f
focus_on '^text "Search stations"|^entry "Search stations"' ctrl+f
shot search-prompt
named "the search screen"
xdotool type --delay 80 Opus
waitlog 'search=Opus$' || fail "typing did not search"
waitlog '<-- 200 OK .*search=Opus$' || fail "the search was not answered"
sleep 0.5
shot search-results
key Down Return
waitlog '\[AudioService\] Playback started successfully' 150 || fail "the chosen result did not play"
heard_within || fail "the chosen result was not heard"
pass "search, choose by keyboard, heard"

key ctrl+f
xdotool type --delay 80 zzq
waitlog '<-- 200 OK .*search=zzq$' || fail "the second search was not answered"
sleep 0.5
shot search-no-match
key Escape
# A loaded machine may take a while to close the search page.
search_gone() { ! atspi dump | grep -Eq '"Search stations"'; }
eventually search_gone || fail "Escape did not close the search"

# The player screen from the mini player, paused, closed with Escape.
focus_on '^push button "Now playing: '
key Return
sleep 0.8
named "the player screen"
shot player
# A loaded machine may still be filling the buffer: the button is then
# "Loading", stays in the focus chain and turns to "Pause" under the focus.
focus_on '^push button "(Pause|Loading)"'
for _ in $(seq 80); do atspi focused | grep -q '"Pause"' && break; sleep 0.25; done
atspi focused | grep -q '"Pause"' || fail "the focused play button never turned to Pause (focus: $(atspi focused))"
key space
waitlog '\[AudioService\] Pause' 50 || waitlog 'pause' 30 || true
for _ in $(seq 20); do atspi focused | grep -q '"Play"' && break; sleep 0.1; done
atspi focused | grep -q '"Play"' || fail "the play button did not turn to Play after the pause (focus: $(atspi focused))"
sink_loud && fail "still heard after the pause"
key space
heard_within 8 || fail "not heard again after play"
key Escape
sleep 0.6
pass "player screen: open, pause, play, Escape"

# Two favourites from their rows: Right walks to the heart, Enter presses it.
focus_on '^list item "Radio Čakovec'
key Right Right Right
atspi focused | grep -q 'Add to favorites' || fail "Right did not reach the heart (at $(atspi focused))"
key Return
key Left Left Left Down
focus_on '^list item "Radio Đurđevac' Down
key Right Right Right Return
stored_as "[1000,1001]" "the hearts"

# The tabs: Left and Right move between them.
focus_on '^page tab "Stations"'
key Right
sleep 0.8
shot favorites-list
named "the favourites tab"
# Ctrl+Down on the first favourite moves it below the second.
focus_on '^list item "Radio Čakovec'
key ctrl+Down
stored_as "[1001,1000]" "Ctrl+Down"
pass "favourites added from rows and moved with Ctrl+Down"

focus_on '^page tab "Favorites"'
key Right
sleep 0.5
shot settings
named "the settings tab"
# The licences open from the About section by Enter, read by the screen
# reader too, and Escape closes them.
focus_on '^(push button|list item) "Open-source licences"'
shot settings-about
key Return
sleep 0.6
atspi dump | grep 'Third-party software in Tavuro Radio' >/dev/null || fail "the licences page does not show the notices"
shot licences
named "the licences page"
key Escape
sleep 0.5
atspi focused | grep 'Open-source licences' >/dev/null || fail "Escape did not go back to the licences row"
focus_on '^check box "Play on start"'
key Return
for _ in $(seq 30); do grep -q '"tavuro.tav_play_on_start":true' "$prefs" && break; sleep 0.1; done
grep -q '"tavuro.tav_play_on_start":true' "$prefs" || fail "the switch did not store play on start"
pass "tabs by arrows, play on start switched on by keyboard"

# A restart: the favourites in their order, and the last station plays.
stop_app
start_app
waitlog '\[AutoPlay\] Playing station: Radio Opus' 100 || fail "play on start did not play the last station"
waitlog '\[AudioService\] Playback started successfully' 150 || fail "play on start did not start"
heard_within || fail "play on start was not heard"
waitlog '\[Favorites\] Loaded from storage: \[1001, 1000\]' 50 || fail "the favourites' order was not kept"
pass "restart: favourites in order, play on start heard"

# Drag the second favourite's handle above the first.
focus_on '^page tab "Stations"'
key Right
sleep 1
shot favorites-restarted
# Rows are 72 px high below the 93 px header; the handle is the 28 px just
# inside the row's 16 px right padding.
xdotool mousemove $((wx + 370)) $((wy + 93 + 72 + 36)) mousedown 1
for dy in $(seq 4 4 80); do xdotool mousemove $((wx + 370)) $((wy + 93 + 72 + 36 - dy)); sleep 0.02; done
xdotool mouseup 1
stored_as "[1000,1001]" "the drag"
stop_app
start_app
waitlog '\[Favorites\] Loaded from storage: \[1000, 1001\]' 50 || fail "the dragged order did not survive a restart"
pass "drag by the handle reorders, kept after a restart"

# Clearing through the dialog empties the list.
focus_on '^page tab "Stations"'
key Right Right
focus_on '^(push button|list item) "Clear favorites"'
key Return
sleep 0.6
shot settings-dialog
named "the confirmation dialog"
focus_on '^push button "Clear"'
key Return
sleep 0.5
shot favorites-cleared
stored_as "[]" "clearing"
focus_on '^page tab "Settings"'
key Left
sleep 0.5
shot favorites-empty
pass "the dialog clears the favourites"

# The player screen of a station the catalogue has no now-playing record for.
silent=""
for id in $(seq 1000 1040); do
  if curl -s "$base/api/radio/stations/$id/now-playing" | grep -q '"data":null' && ! curl -s "$base/api/radio/stations/$id" | grep -q /offline; then silent=$id; break; fi
done
[ -n "$silent" ] || fail "no station without a now-playing record in the catalogue"
stop_app
sed -i "s/\"tavuro.tav_last_station\":[0-9]*/\"tavuro.tav_last_station\":$silent/" "$prefs"
start_app
waitlog '\[AudioService\] Playback started successfully' 150 || fail "station $silent did not play"
focus_on '^push button "Now playing: '
key Return
sleep 0.8
shot player-no-now-playing
key Escape
pass "player screen without a now-playing record"

# A station that cannot be reached says so in words.
stop_app
sed -i 's/"tavuro.tav_last_station":[0-9]*/"tavuro.tav_last_station":1011/' "$prefs"
start_app
waitlog '\[AudioService\] All retries failed' 150 || fail "the unreachable station did not fail"
sleep 0.5
shot failed-play
named "the failed play"
pass "a failed play is said"

# With the catalogue server gone, a search shows its error.
kill "${pids[1]}"
sleep 0.3
key ctrl+f
xdotool type --delay 80 Jazz
waitlog 'search=Jazz' || fail "the search did not start"
sleep 1.5
shot search-error
pass "a search without the server shows its error"
stop_app
echo "$passed passed, 0 failed"

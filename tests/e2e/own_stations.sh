#!/usr/bin/env bash
# Stations of one's own, by keyboard, with a screen reader's view through
# AT-SPI: a file address is refused with its message, and one where nothing
# answers with the player's reason; a web stream is tried,
# added, marked as one's own, played (sound at the sink) and renamed; the
# catalogue server never hears of it. The favourites and the own station are
# exported as an M3U playlist through the file dialog; the station removed
# after a confirmation and the playlist imported back give the same entry,
# with the playlist's other entries reported.
# With a third argument, screenshots of the form and the list go there.
set -euo pipefail
app=$1
catalogue=$2
shots=${3:-}

here=$(dirname "$0")
source "$here/sandbox.sh"
source "$here/window.sh"
window_sandbox
prefs_dir="$XDG_DATA_HOME/Tavuro/Tavuro Radio"
own="$prefs_dir/own-stations.json"
mkdir -p "$prefs_dir" "$work/Documents"
printf '{"tavuro.tav_favorites":"[1004]"}' >"$prefs_dir/preferences.json"

type_text() { xdotool type --delay 30 "$1"; sleep 0.25; }
# Waits for TEXT in the screen reader's view of the window.
shown() {
  for _ in $(seq "${2:-50}"); do
    atspi dump >"$work/tree.txt" 2>&1 && grep -qF -- "$1" "$work/tree.txt" && return 0
    sleep 0.2
  done
  echo "not shown: $1; the view has:"; grep -E 'list item|push button|entry|label' "$work/tree.txt" | head -20
  return 1
}
# Opens the Favorites tab's menu and chooses ITEM.
menu() {
  focus_on '^push button "Stations of your own and playlists"'
  key Return
  sleep 0.4
  focus_on "^menu item \"$1"
  key Return
  sleep 0.5
}

field() { curl -s "$base/api/radio/stations/$1" | /usr/bin/python3 -c "import json, sys; d = json.load(sys.stdin); print(d.get('data', d)['$2'])"; }
# Types PATH into the file dialog titled TITLE and takes it.
choose_file() {
  local dialog=""
  for _ in $(seq 50); do dialog=$(xdotool search --name "^$1$" 2>/dev/null | head -1) && [ -n "$dialog" ] && break; sleep 0.1; done
  [ -n "$dialog" ] || fail "the file dialog \"$1\" did not open"
  sandbox_focus "$dialog"
  key ctrl+a
  type_text "$2"
  key Return
}

stream=$(field 1007 url)
favorite_url=$(field 1004 url_resolved)
favorite_name=$(field 1004 name)

sandbox_launch "$app"
waitlog '<-- 200 OK .*stations?page=1&limit=50$' 150 || fail "the first page did not arrive"
sleep 1
sandbox_focus
xdotool mousemove $((wx + 200)) $((wy + 660)) click 1 # the Favorites tab
shown "list item \"$favorite_name" || fail "the favourite was not listed"

# A file is refused, with its message; nothing is kept.
menu "Add a station"
shown 'text "Station name"' || fail "the form did not open"
type_text "Night Owl Radio"
key Tab
type_text "file:///etc/passwd"
key Return
shown "Files on this computer cannot be added" || fail "the file address was not refused with its message"
named "the form"
shot own-station-refused
[ ! -e "$own" ] || fail "a refused station was kept"

# An address where nothing answers is tried, and refused with the reason.
key ctrl+a
type_text "http://127.0.0.1:9/none.mp3"
key Return
shown "This address did not play: " 100 || fail "a stream that does not open was not refused"
[ ! -e "$own" ] || fail "a stream that does not open was kept"
grep -E '^\[OwnStations\] The address did not play' "$work/app.log" | head -1

# A web stream is tried and added.
key ctrl+a
type_text "$stream"
key Return
waitlog '\[OwnStations\] Added station -1' 200 || fail "the stream was not added"
grep -qF "\"name\":\"Night Owl Radio\"" "$own" && grep -qF "\"url\":\"$stream\"" "$own" || fail "the file holds $(cat "$own")"
shown 'list item "Night Owl Radio, your station' || fail "the station is not listed as one's own"
shot own-stations
named "the favourites with an own station"

# Played from the keyboard: heard, and never named to the server.
focus_on '^list item "Night Owl Radio, your station'
key Return
waitlog 'Playback started successfully' 150 || fail "the own station did not play"
heard_within || fail "no sound from the own station"
waitlog 'is the listener.s own: titles from the stream only' 20 || fail "now-playing was not skipped"

# Renamed: the address is unchanged, so nothing is tried again.
focus_on '^list item "Night Owl Radio, your station'
key Right
atspi focused | grep -q 'push button "Edit Night Owl Radio"' || fail "Right did not reach Edit: $(atspi focused)"
key Return
shown 'text "Station name"' || fail "the edit form did not open"
key ctrl+a
type_text "Night Owl"
key Tab
key Return
waitlog '\[OwnStations\] Changed station -1' 100 || fail "the station was not changed"
grep -qF '"name":"Night Owl"' "$own" || fail "the new name was not kept: $(cat "$own")"
[ "$(grep -c 'Trying ' "$work/app.log")" -eq 2 ] || fail "a new name alone tried the stream again"

# Exported through the file dialog.
menu "Export playlist"
choose_file "Export playlist" "$work/Documents/stations.m3u"
waitlog '\[OwnStations\] Exported 2 stations' 50 || fail "the playlist was not exported"
expected=$(printf '#EXTM3U\n#EXTINF:-1,%s\n%s\n#EXTINF:-1,Night Owl\n%s\n' "$favorite_name" "$favorite_url" "$stream")
[ "$(cat "$work/Documents/stations.m3u")" = "$expected" ] || fail "the playlist reads: $(cat "$work/Documents/stations.m3u")"

# Removed after the confirmation.
sandbox_focus
focus_on '^list item "Night Owl, your station'
key Right
key Right
atspi focused | grep -q 'push button "Remove Night Owl"' || fail "Right did not reach Remove: $(atspi focused)"
key Return
shown 'Remove Night Owl?' || fail "no confirmation was asked"
key Tab
key Return
waitlog '\[OwnStations\] Removed station -1' 50 || fail "the station was not removed"

# Imported back, with entries that are not web streams.
{ cat "$work/Documents/stations.m3u"; printf '#EXTINF:-1,A song\nfile:///music/song.mp3\nrtsp://127.0.0.1/live\n'; } \
  >"$work/Documents/back.m3u"
menu "Import playlist"
choose_file "Import playlist" "$work/Documents/back.m3u"
waitlog '\[OwnStations\] Imported 1 stations .*(1 already kept, 2 left out' 50 || fail "the import did not go as expected"
shown "Imported 1 station; 1 was already in your lists; 2 entries left out" || fail "the import was not reported"
grep -qF '"name":"Night Owl"' "$own" && grep -qF "\"url\":\"$stream\"" "$own" || fail "the import gave $(cat "$own")"
shot own-imported

# Nothing about own stations reached the catalogue server.
! grep -E '\[API\] --> .*/stations/-' "$work/app.log" || fail "an own station was named to the catalogue server"
echo "PASS: own stations added, refused, played, edited, exported and imported"

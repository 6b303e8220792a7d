#!/usr/bin/env bash
# The window shown again after its process ended in the tray is the window
# the listener left: a genre chosen, its list scrolled,
# search open with a text and its results. Screenshots before the close and
# after the show must match, and the show asks the catalogue for nothing:
# not the list, not the filter lists, not the search. With a folder argument
# the two screenshots are kept there.
set -euo pipefail
app=$1
catalogue=$2
trayhost=$3
shots=${4:-}
shots=${shots:-${KEEP_SHOTS:-}}

source "$(dirname "$0")/sandbox.sh"
source "$(dirname "$0")/window.sh"
sandbox_start "$catalogue" with-display
sandbox_dbus
sandbox_atspi
app=$(sandbox_app "$app")
[ -z "$shots" ] || mkdir -p "$shots"

sandbox_tray_start "$trayhost"
waitvisible() { sandbox_window_shown "$1"; }
click() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; }
requests() { grep -c -- "$1" "$work/app.log" || true; }

# Hidden for two seconds, the window's process ends.
TAVURO_HIDDEN_PAGES_MS=2000 sandbox_launch "$app"
first=$app_pid
waitlog '<-- 200 OK .*stations?page=1&limit=50$' 150 || fail "the first page did not arrive"
waitlog '<-- 200 OK .*/genres' 150 || fail "the genres did not arrive"
sandbox_focus

# A genre from the chip's menu.
eventually atspi whole 'push button "Genre' || fail "the genre chip is not on screen"
click 50 120
eventually atspi whole 'menu item' || fail "the genre menu did not open"
click 100 175
waitlog '<-- 200 OK .*stations?page=1&limit=50&genre=' 150 || fail "choosing a genre did not reload"
# Scrolled down the list of that genre.
eventually atspi whole 'list item "Radio' || fail "the genre's stations are not listed"
xdotool mousemove $((wx + 200)) $((wy + 400))
for _ in $(seq 12); do xdotool click 5; done
# Search, with a text and its answer.
sandbox_focus
xdotool key ctrl+f
eventually atspi whole 'text "Search stations"' || fail "search did not open"
xdotool type --delay 80 "radio"
waitlog '<-- 200 OK .*search.*radio' 150 || fail "the search was not answered"

# The window as it stands once it has stopped changing (its fades and
# pictures done): pictures taken until two in a row differ by no more than
# the text cursor's blink. The pointer is away from the window, so that no
# row is hovered in either.
capture() {
  local area differing
  xdotool mousemove 0 0
  area="$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')+$wx+$wy"
  import -window root -crop "$area" "$1"
  for _ in $(seq 40); do
    import -window root -crop "$area" "$work/next.png"
    differing=$(compare -metric AE -fuzz 2% "$1" "$work/next.png" null: 2>&1 || true)
    mv "$work/next.png" "$1"
    [ "${differing%%.*}" -lt 60 ] && return 0
  done
  fail "the window never stood still"
}
capture "$work/before.png"

asked_list=$(requests 'stations?page=')
asked_genres=$(requests '/genres')
asked_search=$(requests 'search')

echo "close $window" >&4
waitvisible no || fail "the close request did not hide the window"
for _ in $(seq 100); do [ -z "$(pgrep -P "$first" || true)" ] && break; sleep 0.1; done
[ -z "$(pgrep -P "$first" || true)" ] || fail "the window's process outlived its time in the tray"

echo "activate" >&4
waitvisible yes || fail "a click on the tray icon did not bring the window back"
window=$(xdotool search --onlyvisible --name "^Tavuro Radio$" | head -1)
eventually atspi whole 'text "Search stations"' || fail "search is not open in the window shown again"
capture "$work/after.png"

[ "$(requests 'stations?page=')" = "$asked_list" ] || fail "the window shown again asked for the list again"
[ "$(requests '/genres')" = "$asked_genres" ] || fail "the window shown again asked for the genres again"
[ "$(requests 'search')" = "$asked_search" ] || fail "the window shown again searched again"
# The same picture, but for the text cursor's blink.
differing=$(compare -metric AE -fuzz 2% "$work/before.png" "$work/after.png" null: 2>&1 || true)
[ -z "$shots" ] || cp "$work/before.png" "$work/after.png" "$shots/"
echo "pixels that differ after the show: $differing"
[ "${differing%%.*}" -lt 400 ] || fail "the window shown again looks different ($differing pixels)"

# Back from search: the list as it was, the genre still chosen.
sandbox_focus
xdotool key Escape
eventually atspi whole 'list "Stations"' || fail "the station list is not there behind search"
[ "$(requests 'stations?page=')" = "$asked_list" ] || fail "closing search reloaded the list"

echo "click Exit" >&4
sandbox_wait_exit "$first" 5
[ "$exit_code" = 0 ] || fail "the tray's Exit ended the app with $exit_code"
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# Every screen whole at the window's sizes: the smallest (350×500), 400×600,
# the default (400×700), the narrowest desktop layout (900×700) and a
# desktop's 1280×800. A station plays; at each size the player must show
# stop, play/pause, mute and volume slider whole inside the window, as read
# through AT-SPI: as a page with its close button below 900 px, from there on
# as the pane beside the list, with no mini player. With a third argument,
# the home, player, favourites and settings screens at each size are
# pictured there as size-SCREEN-WxH.png.
set -euo pipefail
app=$1
catalogue=$2
shots=${3:-}

here=$(dirname "$0")
source "$here/sandbox.sh"
source "$here/window.sh"
window_sandbox

sandbox_launch "$app"
waitlog '<-- 200 OK .*stations?page=1&limit=50$' 150 || fail "the first page did not arrive"
sleep 1.2
sandbox_focus

focus_on '^list item "Radio Čakovec'
key Return
waitlog '\[AudioService\] Playback started successfully' 150 || fail "the station did not play"

picture() { [ -z "$shots" ] || import -window root -crop "${size/×/x}+$wx+$wy" "$shots/size-$1-${size/×/x}.png"; }

for size in 350×500 400×600 400×700 900×700 1280×800; do
  # At the screen's corner, so that the desktop size fits on the screen.
  xdotool windowmove "$window" 0 0
  xdotool windowsize --sync "$window" "${size%×*}" "${size#*×}" 2>/dev/null || xdotool windowsize "$window" "${size%×*}" "${size#*×}"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y
  [ "$WIDTH×$HEIGHT" = "$size" ] || fail "the window is ${WIDTH}×$HEIGHT, not $size"
  sleep 0.6
  picture home
  if [ "${size%×*}" -lt 900 ]; then
    focus_on '^push button "Now playing: '
    key Return
    sleep 0.8
    eventually atspi whole '^push button "Close player"' '^push button "Stop"' '^push button "(Pause|Play|Loading)"$' \
      '^push button "(Mute|Unmute)"' '^slider' || fail "the player screen is not whole at $size"
    picture player
    key Escape
    sleep 0.6
  else
    # A desktop window: the player is a pane beside the list, whole, and
    # there is no mini player.
    eventually atspi whole '^push button "Stop"' '^push button "(Pause|Play|Loading)"$' \
      '^push button "(Mute|Unmute)"' '^slider' '^page tab "Settings"' || fail "the player pane is not whole at $size"
    ! grep -q 'push button "Now playing: ' <<<"$(atspi dump)" || fail "a mini player shows beside the pane at $size"
    picture player
  fi
  focus_on '^page tab "Stations"'
  key Right
  sleep 0.5
  picture favorites
  key Right
  sleep 0.5
  picture settings
  key Right
  sleep 0.3
  echo "ok: whole at $size"
done

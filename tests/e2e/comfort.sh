#!/usr/bin/env bash
# Song notifications and the suspend inhibition, from the real app to
# stand-ins of the notification server and the desktop portal on a private
# session bus under Xvfb: a station whose stream changes its title plays; the
# portal is asked not to suspend (flag 4); while another window is the active
# one each new title is one notification that replaces the one before, with
# no sound and no file path; while the app's window is active there are none;
# Exit lets the inhibition go.
set -euo pipefail
app=$1
catalogue=$2
standin=$3

here=$(dirname "$0")
source "$here/sandbox.sh"
source "$here/window.sh"
CATALOGUE_ARGS="--title-seconds 2" sandbox_start "$catalogue" with-display
sandbox_dbus
app=$(sandbox_app "$app")

"$standin" >"$work/desktop.log" 2>&1 &
pids+=($!)
waitdesk() { for _ in $(seq "${2:-150}"); do grep -q -- "$1" "$work/desktop.log" && return 0; sleep 0.1; done; return 1; }
notices() { grep -c '^Notify ' "$work/desktop.log" || true; }
titles() { grep -c 'Stream title: ' "$work/app.log" || true; }
waitdesk '^ready' || { cat "$work/desktop.log"; echo "FAIL: the stand-in did not start"; exit 1; }
other=$(xdotool search --name '^Another program$' | head -1)

# Station 1000 has no now-playing record: its titles come from the stream.
dir="$XDG_DATA_HOME/Tavuro/Tavuro Radio"
mkdir -p "$dir"
printf '{"tavuro.tav_play_on_start":true,"tavuro.tav_last_station":1000,"tavuro.tav_song_notifications":true}' \
  >"$dir/preferences.json"
sandbox_launch "$app"
waitlog 'Playback started successfully' 150 || fail "the station did not play"
waitdesk '^Inhibit flags=4$' || fail "the portal was not asked to keep the computer awake"

# Another window is the active one: the next titles are notified.
xdotool windowfocus --sync "$other"
waitdesk '^Notify ' 300 || fail "no notification while another window was active"
for _ in $(seq 300); do [ "$(notices)" -ge 2 ] && break; sleep 0.1; done
[ "$(notices)" -ge 2 ] || fail "only one notification for several titles"
cat "$work/desktop.log"
first=$(grep -m1 '^Notify ' "$work/desktop.log")
second=$(grep '^Notify ' "$work/desktop.log" | sed -n 2p)
grep -q '^Notify replaces=0 ' <<<"$first" || fail "the first notification replaced something: $first"
grep -q '^Notify replaces=101 ' <<<"$second" || fail "the second did not replace the first: $second"
! grep '^Notify ' "$work/desktop.log" | grep -v 'sound-suppressed=yes' | grep -q . || fail "a notification may make a sound"
! grep -q 'image-path=yes' "$work/desktop.log" || fail "a notification named a file"
name=$(curl -s "$base/api/radio/stations/1000" | python3 -c 'import json, sys; print(json.load(sys.stdin)["data"]["name"])')
[[ "$first" == *" body=$name" ]] || fail "the notification does not name the station $name: $first"
# Each is a title the app heard from the stream.
summary=$(sed 's/.* summary=\(.*\) body=.*/\1/' <<<"$second")
grep -qF "Stream title: ${summary/ – / - }" "$work/app.log" || fail "the notification's song \"$summary\" was not heard"

# The app's window is the active one: two more titles, no more notifications.
xdotool windowfocus --sync "$window"
before=$(notices) heard=$(titles)
for _ in $(seq 300); do [ "$(titles)" -ge $((heard + 2)) ] && break; sleep 0.1; done
[ "$(titles)" -ge $((heard + 2)) ] || fail "the stream's title stopped changing"
[ "$(notices)" = "$before" ] || fail "a notification came while the app's window was active"

# Exit from the tray's path (MPRIS Quit runs it): the inhibition is let go.
dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.tavuro_radio /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Quit
sandbox_wait_exit "$app_pid" 20
[ "$exit_code" = 0 ] || fail "the app ended with $exit_code"
waitdesk '^Close /org/freedesktop/portal/desktop/request/app/' 50 || fail "the inhibition was not let go at exit"
echo "PASS: $(notices) notifications, inhibition held and let go"

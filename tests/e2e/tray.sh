#!/usr/bin/env bash
# The tray, for real: under Xvfb with a stand-in tray host on a private D-Bus
# session, the window manager's close request hides the window and the
# station plays on; a second start brings the window back, its home screen
# made afresh without the splash and without playing on start again; so does a click
# on the tray icon; the icon's tooltip names the station; the tray's Exit ends
# the process with 0. With "late" the tray host starts only after the app is
# up and playing, as a panel that starts late at login or is restarted: the
# icon must come when it does.
set -euo pipefail
app=$1
catalogue=$2
trayhost=$3
when=${4:-first}

source "$(dirname "$0")/sandbox.sh"
fail() { echo "FAIL: $*"; echo "--- app log (tail)"; tail -n 30 "$work/app.log" || true; cat "$work/tray.out"; exit 1; }
sandbox_start "$catalogue" with-display
app=$(sandbox_app "$app")
sandbox_dbus
waitfor() { for _ in $(seq "${3:-100}"); do grep -q "$2" "$1" && return 0; sleep 0.1; done; return 1; }
waitvisible() { sandbox_window_shown "$1"; }
start_host() { sandbox_tray_start "$trayhost"; }
[ "$when" = late ] || start_host

sandbox_play_on_start 1001
# Hidden for two seconds, the window lets go of its pages.
TAVURO_HIDDEN_PAGES_MS=2000 "$app" >"$work/app.log" 2>&1 &
first=$!
pids+=($first)
waitfor "$work/app.log" 'Playback started successfully' 150 || fail "the station did not play"
# The window's process's arguments.
window_arguments() { tr '\0' ' ' <"/proc/$(pgrep -P "$first" | head -1)/cmdline"; }
# The first window of the run begins with the splash.
[[ $(window_arguments) != *--shown-before* ]] || fail "the first window was told it was shown before"
if [ "$when" = late ]; then
  grep -q 'No system tray yet' "$work/app.log" || fail "the app did not notice that there was no tray"
  start_host
fi
waitfor "$work/tray.out" '^item ' || fail "no tray icon was registered"
# The icon names the station playing.
for _ in $(seq 50); do
  echo "tooltip" >&4
  sleep 0.1
  grep -q '^tooltip Tavuro Radio — .' "$work/tray.out" && break
done
grep -q '^tooltip Tavuro Radio — .' "$work/tray.out" || fail "the tooltip does not name the station"
window=$(xdotool search --name "^Tavuro Radio$" | head -1)

# The link to the window is the app's alone: in the user's runtime folder,
# not /tmp, and another program of the listener's that connects to it is
# refused and hears nothing of the player.
link=$(ls "$XDG_RUNTIME_DIR" | grep '^tav_radio_window_' || true)
[ "$(echo "$link" | grep -c .)" = 1 ] || fail "the window's link is not one socket in the runtime folder: $link"
received=$(python3 - "$XDG_RUNTIME_DIR/$link" <<'PY'
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
s.settimeout(10)
got = b""
try:
    while True:
        chunk = s.recv(65536)
        if not chunk:
            break
        got += chunk
except OSError:
    pass
print(len(got))
PY
)
[ "$received" = 0 ] || fail "a foreign program on the link received $received bytes"
waitfor "$work/app.log" 'A connection was refused: process [0-9]* is not the window' || fail "the foreign program was not refused"

# The listener moves and sizes the window before closing it.
geometry() { xdotool getwindowgeometry "$1" | awk '/Position/ {split($2, p, ","); x = p[1]; y = p[2]} /Geometry/ {g = $2} END {print x "," y " " g}'; }
xdotool windowmove "$window" 300 120
xdotool windowsize "$window" 520 760
for _ in $(seq 50); do [ "$(geometry "$window")" = "300,120 520x760" ] && break; sleep 0.1; done
[ "$(geometry "$window")" = "300,120 520x760" ] || fail "the window did not take its new place: $(geometry "$window")"
# Kept a moment after the last move.
prefs="$XDG_DATA_HOME/Tavuro/Tavuro Radio/preferences.json"
for _ in $(seq 50); do grep -q 'tav_window_size_height": *760' "$prefs" 2>/dev/null && break; sleep 0.1; done
grep -q 'tav_window_position_x": *300' "$prefs" || fail "the window's place was not kept: $(cat "$prefs")"
echo "close $window" >&4
waitvisible no || fail "the close request did not hide the window"
kill -0 "$first" || fail "the close request ended the app"
heard_within || fail "the station stopped when the window was closed"
waitfor "$work/app.log" 'its pages are let go' 100 || fail "the hidden window kept its pages"
# The window's process ends; the player's plays on in the tray.
for _ in $(seq 50); do [ -z "$(pgrep -P "$first" || true)" ] && break; sleep 0.1; done
[ -z "$(pgrep -P "$first" || true)" ] || fail "the window's process outlived its time in the tray"
heard_within || fail "the station stopped when the window's process ended"

"$app" --again >"$work/second.log" 2>&1 || fail "the second start did not end with 0"
waitvisible yes || fail "a second start did not bring the window back"
# Its process was new, the place is the one the listener left it in.
window=$(xdotool search --onlyvisible --name "^Tavuro Radio$" | head -1)
for _ in $(seq 50); do [ "$(geometry "$window")" = "300,120 520x760" ] && break; sleep 0.1; done
[ "$(geometry "$window")" = "300,120 520x760" ] || fail "the window shown again lost its place: $(geometry "$window")"
# A window after the first of the run is told so, and opens without the splash.
[[ $(window_arguments) == *"--window "*" --shown-before"* ]] || fail "the window shown again was not told that it is not the first"
# The home screen is made again, and made without errors.
for _ in $(seq 100); do
  [ "$(grep -c 'Navigation callbacks registered for MPRIS' "$work/app.log")" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c 'Navigation callbacks registered for MPRIS' "$work/app.log")" -ge 2 ] || fail "the home screen was not made again"
! grep -E 'qrc:/.*(Error|Warning|error|Cannot|undefined)' "$work/app.log" || fail "remaking the pages reported a problem"
# Play on start is for the start of the program, not for each home screen.
waitfor "$work/app.log" '\[AutoPlay\] Already done in this run' 100 || fail "the home screen made again did not ask about play on start"
[ "$(grep -c '\[AutoPlay\] playOnStart' "$work/app.log")" = 1 ] || fail "the home screen made again played on start again"

# A window of a new process.
window=$(xdotool search --onlyvisible --name "^Tavuro Radio$" | head -1)
echo "close $window" >&4
waitvisible no || fail "the second close request did not hide the window"
echo "activate" >&4
waitvisible yes || fail "a click on the tray icon did not bring the window back"

# Ended by the tray's Exit, or by the system (a log-out's SIGTERM): the
# same clean end, and the link's socket goes with it.
if [ "$when" = late ]; then
  kill -TERM "$first"
else
  echo "click Exit" >&4
fi
sandbox_wait_exit "$first" 5
[ "$exit_code" = 0 ] || fail "the app's end ($when) gave $exit_code"
grep -q 'Clean exit complete' "$work/app.log" || fail "the exit path did not finish"
[ -z "$(ls "$XDG_RUNTIME_DIR" | grep '^tav_radio_window_' || true)" ] || fail "the window's link was left behind"

# The next start opens the window where it was left.
TAVURO_HIDDEN_PAGES_MS=2000 "$app" >"$work/app2.log" 2>&1 &
again=$!
pids+=($again)
waitvisible yes || fail "the app started again showed no window"
window=$(xdotool search --onlyvisible --name "^Tavuro Radio$" | head -1)
for _ in $(seq 50); do [ "$(geometry "$window")" = "300,120 520x760" ] && break; sleep 0.1; done
[ "$(geometry "$window")" = "300,120 520x760" ] || fail "the window of a new start lost its place: $(geometry "$window")"
kill -TERM "$again"
sandbox_wait_exit "$again" 5
echo "1 passed, 0 failed"

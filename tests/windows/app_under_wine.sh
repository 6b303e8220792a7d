#!/usr/bin/env bash
# The Windows build of the app as a Windows user meets it, under Wine in a
# fresh prefix on a private Xvfb screen and PulseAudio sink:
#   - the installer installs silently (/S) for this user, with its Start-menu
#     shortcut and its entry under "Apps & features";
#   - the installed app starts, shows the home screen with the catalogue named
#     by tavuro-radio.ini beside the exe;
#   - a click on a station plays it, heard at the sink through Wine's
#     PulseAudio driver;
#   - a second start hands its arguments over to the first and ends;
#   - "Start with Windows" writes the Run value (read back with wine reg);
#   - the uninstaller takes it all away again.
#   app_under_wine.sh INSTALLER CATALOGUE-SERVER [SCREENSHOT-FOLDER]
set -euo pipefail
installer=$(realpath "$1")
catalogue=$2
shots=${3:-}
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/sandbox.sh"
sandbox_start "$catalogue" with-display

fail() {
  echo "FAIL: $*"
  echo "--- app log (tail)"; grep -v '^\[API\]  ' "$work/app.log" 2>/dev/null | tail -n 25 || true
  [ -z "$shots" ] || import -window root "$shots/wine-failed.png" 2>/dev/null || true
  exit 1
}
waitlog() { for _ in $(seq "${2:-100}"); do grep -q -- "$1" "$work/app.log" && return 0; sleep 0.1; done; return 1; }
# A picture of the app's window, named NAME, when a folder was given.
shot() { [ -z "$shots" ] || import -window root -crop "${WIDTH}x${HEIGHT}+$wx+$wy" "$shots/$1.png"; }
click() { xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click 1; sleep 0.3; }

export WINEPREFIX=$work/wineprefix WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
# A program without a console sends Qt's messages to the debugger; Wine's
# trace of those (OutputDebugStringA "...") is the app's log.
export WINEDEBUG=-all
echo "making a fresh Wine prefix"
wine wineboot --init >"$work/wineboot.log" 2>&1
wineserver --wait
pids+=("$(pgrep -n wineserver || true)")
trap 'wineserver --kill 2>/dev/null || true; sandbox_cleanup' EXIT

# --- Installed silently, for this user -----------------------------------------
wine "$installer" /S >"$work/install.log" 2>&1 || fail "the installer ended with $?"
wineserver --wait
appdata=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
instdir=$(winepath -u "$appdata\\Programs\\Tavuro Radio" 2>/dev/null)
exe="$instdir/tavuro-radio.exe"
[ -f "$exe" ] || fail "nothing was installed at $instdir"
startmenu=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")
[ -f "$startmenu/Tavuro Radio.lnk" ] || fail "no Start-menu shortcut in $startmenu"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\app.tavuro.Radio'
grep -q 'Uninstall.exe' <<<"$(wine reg query "$uninstall_key" /v UninstallString 2>/dev/null || true)" \
  || fail "no uninstaller under Apps & features ($uninstall_key)"
echo "ok - installed silently in $instdir, with its shortcut and its uninstaller"
printf '[server]\r\nbaseUrl=%s\r\n' "$base" >"$instdir/tavuro-radio.ini"

# --- Started: the home screen and its catalogue ----------------------------------
WINEDEBUG=-all,warn+seh sandbox_launch wine "$exe"
echo "ok - the window shows (${WIDTH}×${HEIGHT})"
waitlog 'Catalogue server: '"$base" 300 || fail "the app did not take the catalogue server from tavuro-radio.ini"
waitlog '<-- 200 OK .*stations?page=1' 600 || fail "the catalogue's first page did not arrive"
echo "ok - the catalogue from tavuro-radio.ini is loaded"
sleep 2
shot wine-home

# --- A click on a station plays it, heard at the sink ----------------------------
click 160 180
waitlog '\[AudioService\] Playback started successfully' 300 || fail "a click on the first station did not play it"
heard_within 10 || fail "the sink heard silence"
echo "ok - a clicked station is heard at the sink"
shot wine-playing

# --- A second start hands over to the first --------------------------------------
status=0
timeout 120 wine "$exe" --from second >"$work/second.log" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the second start ended with $status"
waitlog 'Another start handed over its arguments: .*--from.*second' 100 || fail "the hand-over was not logged"
! grep -q 'Catalogue server' "$work/second.log" || fail "the second start went on to start the app"
kill -0 "$app_pid" 2>/dev/null || fail "the first app ended at the second start"
echo "ok - a second start hands over to the first and ends"

# --- "Start with Windows" writes the Run value -----------------------------------
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
! wine reg query "$run_key" /v "Tavuro Radio" >/dev/null 2>&1 || fail "a Run value was there before the switch"
click 333 660 # the Settings tab
sleep 1
xdotool mousemove --sync $((wx + 200)) $((wy + 400)) click --repeat 5 --delay 50 5
sleep 1
shot wine-settings
click 353 357 # its switch
for _ in $(seq 50); do
  run_value=$(wine reg query "$run_key" /v "Tavuro Radio" 2>/dev/null | tr -d '\r' | grep 'Tavuro Radio' || true)
  [ -n "$run_value" ] && break
  sleep 0.2
done
echo "Run value: $run_value"
grep -q 'REG_SZ *C:\\users\\[^/]*\\Tavuro Radio\\tavuro-radio.exe$' <<<"$run_value" \
  || fail "switching \"Start with Windows\" on did not write the Run value to the installed exe"
shot wine-settings
echo "ok - \"Start with Windows\" writes the Run value"

# --- Uninstalled: everything goes, the Run value with it -------------------------
kill "$app_pid" 2>/dev/null || true
wineserver -k 2>/dev/null || true
wineserver --wait 2>/dev/null || true
wine "$instdir/Uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller ended with $?"
wineserver --wait
# The uninstaller copies itself away and runs from there: wait for the folder to go.
for _ in $(seq 100); do [ -e "$exe" ] || break; sleep 0.2; done
[ ! -e "$exe" ] || fail "the uninstaller left the program"
[ ! -e "$startmenu/Tavuro Radio.lnk" ] || fail "the uninstaller left the shortcut"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstaller left its entry under Apps & features"
! wine reg query "$run_key" /v "Tavuro Radio" >/dev/null 2>&1 || fail "the uninstaller left the Run value"
echo "ok - the uninstaller takes it all away"
echo "7 passed, 0 failed"

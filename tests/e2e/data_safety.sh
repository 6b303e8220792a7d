#!/usr/bin/env bash
# The listener's data and the app itself, under what a desktop throws at them.
# 1. The data folder on a full disk (a small tmpfs, when this runs as root):
#    a heart pressed by keyboard is refused in words on screen, and the
#    preferences file stays byte for byte as it was.
# 2. No usable libmpv (a stand-in without its functions first on the library
#    path): the window comes up with the catalogue, says why nothing can play,
#    and a station played says it again, with the app still running.
# With a third argument, screenshots of both messages go there.
set -euo pipefail
app=$1
catalogue=$2
shots=${3:-}

here=$(dirname "$0")
source "$here/sandbox.sh"
source "$here/window.sh"
window_sandbox
prefs_dir="$XDG_DATA_HOME/Tavuro/Tavuro Radio"
mkdir -p "$prefs_dir"

alert_shown() { for _ in $(seq 60); do atspi dump | grep -qF -- "$1" && return 0; sleep 0.25; done; return 1; }

if mount -t tmpfs -o size=256k tmpfs "$prefs_dir" 2>/dev/null; then
  unmount() { umount -l "$prefs_dir" 2>/dev/null || true; }
  trap 'unmount; sandbox_cleanup' EXIT
  printf '{"tavuro.tav_favorites":"[1000]","tavuro.tav_volume":0.4}' >"$prefs_dir/preferences.json"
  before=$(sha256sum <"$prefs_dir/preferences.json")
  sandbox_launch "$app"
  waitlog 'Loaded from storage: \[1000\]' 150 || fail "the favourites were not read"
  waitlog '<-- 200 OK .*stations?page=1&limit=50$' 150 || fail "the first page did not arrive"
  sleep 1.2 # the splash gives way to the list
  sandbox_focus
  # Every free byte taken, then a heart pressed on the second row.
  dd if=/dev/zero of="$prefs_dir/filler" bs=4k 2>/dev/null || true
  dd if=/dev/zero of="$prefs_dir/filler2" bs=1 2>/dev/null || true
  focus_on '^list item "Radio Čakovec'
  key Down
  key Right Right Right
  atspi focused | grep -q 'Add to favorites' || fail "Right did not reach the heart (at $(atspi focused))"
  key Return
  alert_shown "Could not save your favorites: the disk is full" || fail "the full disk was not told on screen"
  shot full-disk
  [ "$(sha256sum <"$prefs_dir/preferences.json")" = "$before" ] || fail "the preferences file changed on a full disk"
  [ -z "$(find "$prefs_dir" -name 'preferences.json.*')" ] || fail "a partial file was left: $(ls "$prefs_dir")"
  kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
  unmount
  echo "PASS: a full disk keeps the preferences whole and says so"
else
  echo "SKIP: a full data folder needs a tmpfs mount, which needs root"
fi

# A library named like libmpv that lacks every function of it, beside the
# app where the player looks first, and first on the system's search path.
cp -r "$(dirname "$app")" "$work/nompv"
cc -shared -fPIC -o "$work/nompv/libmpv.so.2" -x c /dev/null
LD_LIBRARY_PATH="$work/nompv" sandbox_launch "$work/nompv/tavuro-radio"
waitlog '\[AudioService\] Audio playback is not available: the audio player library libmpv could not be loaded' 150 \
  || fail "the missing player was not logged"
alert_shown "Audio playback is not available" || fail "the window did not say why nothing can play"
shot no-audio-player
waitlog '<-- 200 OK .*stations?page=1&limit=50$' 150 || fail "the first page did not arrive without a player"
sandbox_focus
focus_on '^list item "Radio Čakovec'
key Return
waitlog 'Failed to play station\|Audio playback is not available' 50 || true
sleep 0.5
kill -0 "$app_pid" || fail "the app ended without its player"
alert_shown "Audio playback is not available" || fail "a play did not say why nothing plays"
atspi dump >"$work/tree.txt"; grep -q "list item \"Radio" "$work/tree.txt" || fail "the catalogue is not listed: $(grep -c . "$work/tree.txt") objects: $(head -c 600 "$work/tree.txt")"
echo "PASS: without libmpv the app runs and says why nothing plays"

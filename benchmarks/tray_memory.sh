#!/usr/bin/env bash
# Memory in the tray: the app playing a station with its window closed to the
# tray (a stand-in tray host on a private D-Bus session, under Xvfb, sound to
# a private PulseAudio null sink), beside Goodvibes playing the same stream
# without its window, and bare mpv with the app's own player options. Each
# runs alone, one after the other, in alternating rounds, so that no library
# is shared between them: PSS is then what each costs beside the X server,
# the sound server and the bus, which are left out.
#
# The app is two processes while its window is shown: the player's, which
# plays, keeps the tray and the files, and the window's, which it starts. The
# app's figure is the PSS of both (pages shared between them counted once).
# It is measured twice per round: soon after the window was closed to the
# tray (the window's process hidden, still there) and once the window's
# process has ended (TAVURO_HIDDEN_PAGES_MS, shortened here from its default
# of 30 s). Beside
# them, tray_floor: a tray icon and the app's own player with no window at
# all, linked against the app's whole library; and player_floor: the same
# player with a tray icon over D-Bus, built on Qt Core and Qt D-Bus alone, as
# a player process of its own would be linked: the least it could hold. Goodvibes plays once
# before the rounds, so that its plug-in registry, made on its first start in
# a fresh home, is not counted.
# Needs goodvibes (apt-get install goodvibes); mpv as the app's tests do.
# Usage: benchmarks/tray_memory.sh   (after scripts/build; RUNS=3 rounds)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${RUNS:-3}
settle=${SETTLE:-10} # seconds playing before each reading

command -v goodvibes >/dev/null || { echo "goodvibes is not installed: apt-get install goodvibes"; exit 1; }
source "$root/tests/e2e/sandbox.sh"
source "$root/benchmarks/lib.sh"
sandbox_start "$build/tools/catalogue-server/tavuro-catalogue" with-display
sandbox_dbus
stream="$base/stream/1000.mp3"
app=$(sandbox_app "$build/src/tavuro-radio")
waitfor() { for _ in $(seq "${3:-100}"); do grep -q "$2" "$1" && return 0; sleep 0.1; done; return 1; }
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null || true; }

mkfifo "$work/tray.in"
"$build/tests/e2e/trayhost" <"$work/tray.in" >"$work/tray.out" 2>&1 &
pids+=($!)
exec 4>"$work/tray.in"
waitfor "$work/tray.out" '^ready' || { echo "the tray host did not start"; exit 1; }

warm_goodvibes "$stream"
kept=() gone=() floor=() lean=() gv=() bare=()
for round in $(seq "$runs"); do
  sandbox_play_on_start 1000
  TAVURO_HIDDEN_PAGES_MS=$((settle * 1000 + 1000)) "$app" >"$work/app.log" 2>&1 &
  pid=$!
  waitfor "$work/app.log" 'Playback started successfully' 150 || { echo "the app did not play"; tail "$work/app.log"; exit 1; }
  window=$(xdotool search --name "^Tavuro Radio$" | head -1)
  sleep 3
  echo "close $window" >&4
  sleep "$settle"
  heard_within || { echo "the app was not heard in the tray"; exit 1; }
  kept+=("$(tree_pss_kb "$pid")")
  waitfor "$work/app.log" 'its pages are let go' 300 || { echo "the pages were not let go"; exit 1; }
  sleep "$settle"
  [ -z "$(pgrep -P "$pid" || true)" ] || { echo "the window's process outlived its delay"; exit 1; }
  gone+=("$(tree_pss_kb "$pid")")
  stop "$pid"

  "$build/benchmarks/tray_floor" "$stream" >"$work/floor.log" 2>&1 &
  pid=$!
  sleep "$settle"
  heard_within || { echo "tray_floor was not heard"; tail "$work/floor.log"; exit 1; }
  floor+=("$(pss_kb "$pid")")
  stop "$pid"

  "$build/benchmarks/player_floor" "$stream" >"$work/lean.log" 2>&1 &
  pid=$!
  waitfor "$work/tray.out" "^item org.kde.StatusNotifierItem-$pid-" || { echo "player_floor's tray icon was not registered"; exit 1; }
  sleep "$settle"
  heard_within || { echo "player_floor was not heard"; tail "$work/lean.log"; exit 1; }
  lean+=("$(pss_kb "$pid")")
  stop "$pid"

  goodvibes --without-ui "$stream" >"$work/goodvibes.log" 2>&1 &
  pid=$!
  sleep "$settle"
  heard_within || { echo "Goodvibes was not heard"; cat "$work/goodvibes.log"; exit 1; }
  gv+=("$(pss_kb "$pid")")
  stop "$pid"

  mpv_as_app "$stream" &
  pid=$!
  sleep "$settle"
  bare+=("$(pss_kb "$pid")")
  stop "$pid"
  echo "round $round: app in the tray ${kept[-1]} kB, its pages gone ${gone[-1]} kB; tray_floor ${floor[-1]} kB;" \
    "player_floor ${lean[-1]} kB;" \
    "Goodvibes ${gv[-1]} kB; mpv ${bare[-1]} kB"
done
k=$(printf '%s\n' "${kept[@]}" | median); g=$(printf '%s\n' "${gone[@]}" | median)
f=$(printf '%s\n' "${floor[@]}" | median); l=$(printf '%s\n' "${lean[@]}" | median)
v=$(printf '%s\n' "${gv[@]}" | median); m=$(printf '%s\n' "${bare[@]}" | median)
echo "medians (PSS): app in the tray $((k / 1024)) MB, its pages gone $((g / 1024)) MB;" \
  "tray_floor $((f / 1024)) MB; player_floor $((l / 1024)) MB; Goodvibes $((v / 1024)) MB; mpv with the app's options $((m / 1024)) MB"
echo "ratios: pages kept $(ratio "$k" "$v")x Goodvibes, pages gone $(ratio "$g" "$v")x Goodvibes (goal <= 1.0);" \
  "pages gone $(ratio "$g" "$m")x mpv; tray_floor $(ratio "$f" "$v")x," \
  "player_floor $(ratio "$l" "$v")x Goodvibes"

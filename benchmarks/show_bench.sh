#!/usr/bin/env bash
# A click on the tray icon to the first frame of the window shown again, for a
# listener whose station plays on in the tray:
#   app cold   the window's process had ended (hidden longer than the time it
#              is kept, shortened here from 30 s to 1 s): the player's process
#              starts a new one, which takes back the listener's place and draws;
#   app warm   hidden a moment, well within the 30 s its process is kept;
#   Goodvibes  its window brought back by a click on its status icon
#              (`goodvibes --status-icon`, docked in trayer, an XEmbed tray),
#              as a listener who keeps it in the tray does.
# Each is hidden the same way, by the window manager's close request (the
# tray host's "close"); the app's click is the tray host's "activate" (the
# StatusNotifierItem's Activate over D-Bus, as a panel sends it), Goodvibes's
# a real pointer click on its icon.
#
# The first frame is taken the same way for all three, by the X server's
# DAMAGE extension (benchmarks/first_frame_watch.c, built here): from the
# click to the first drawing into the window of that name, once mapped, after
# which it shows more than one flat colour; also printed, to its mapping and
# to its last drawing before 0.5 s without any (settled: for the app's cold
# window, its artwork and the player bar come after the first frame).
#
# Each runs in a sandbox of its own (tests/e2e/sandbox.sh: an Xvfb screen,
# PulseAudio, a D-Bus session with the stand-in tray host, a home and the
# development catalogue server), all three at once, each playing the same
# stream from its own server. The rounds take them one at a time, the order
# turning by one each round; before each click the one measured is hidden
# (for the cold app, its window's process gone) and idle (its processes under
# 2 % of a core over a quarter of a second). One round each comes first and is
# not counted: Goodvibes makes its window on its first show.
# Needs goodvibes and trayer (apt-get install goodvibes trayer) and a C
# compiler with libxdamage-dev and libxtst-dev.
# Usage: benchmarks/show_bench.sh [ROUNDS]   (after scripts/build; 7 rounds by default;
# SHOTS=FOLDER keeps each first frame there, KIND-N.ppm, N = 0 for the round not counted)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
rounds=${1:-7}
source "$root/benchmarks/lib.sh"

for tool in goodvibes trayer cc; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install goodvibes trayer gcc"; exit 1; }
done
bench=$(mktemp -d)
declare -A to from agent
finish() {
  local kind
  for kind in "${!to[@]}"; do eval "exec ${to[$kind]}>&-"; done # each sandbox then ends on its own
  for kind in "${!agent[@]}"; do wait "${agent[$kind]}" 2>/dev/null || true; done
  rm -rf "$bench"
}
trap finish EXIT
watch=$bench/first_frame_watch
cc -O2 -o "$watch" "$root/benchmarks/first_frame_watch.c" -lX11 -lXdamage -lXtst -lpthread ||
  { echo "first_frame_watch does not build: apt-get install libxdamage-dev libxtst-dev"; exit 1; }

# One contender in its own sandbox: says "ready" on descriptor 5, then for
# each line on descriptor 6 hides its window, waits until it is idle, clicks
# and answers "MAPPED FIRST SETTLED" in milliseconds.
contender() {
  local kind=$1
  source "$root/tests/e2e/sandbox.sh"
  source "$root/benchmarks/lib.sh"
  fail() { echo "FAIL ($kind): $*"; exit 1; }
  waitfor() { for _ in $(seq "${3:-100}"); do grep -q "$2" "$1" && return 0; sleep 0.1; done; return 1; }
  # PID and its children under 2 % of one core over a quarter of a second.
  idle() {
    for _ in $(seq 80); do
      cpu_mark "$1" "$work/idle"
      sleep 0.25
      [ "$(cpu_since "$1" "$work/idle")" -lt 5000000 ] && return 0
    done
    fail "never idle"
  }
  unmapped() {
    for _ in $(seq 100); do
      xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
      sleep 0.05
    done
    fail "the close request did not hide the window"
  }
  sandbox_start "$build/tools/catalogue-server/tavuro-catalogue" with-display
  sandbox_dbus
  local stream="$base/stream/1000.mp3" window="" pid out
  mkfifo "$work/tray.in"
  "$build/tests/e2e/trayhost" <"$work/tray.in" >"$work/tray.out" 2>&1 &
  pids+=($!)
  exec 4>"$work/tray.in"
  waitfor "$work/tray.out" '^ready' || fail "the tray host did not start"

  local name click
  if [ "$kind" = goodvibes ]; then
    name=Goodvibes
    # Ten stations of its own, all on the loopback server, as the app lists
    # several rows.
    mkdir -p "$XDG_DATA_HOME/goodvibes"
    {
      echo '<?xml version="1.0" encoding="UTF-8"?>'
      echo '<Stations>'
      for id in $(seq 1000 1009); do echo "  <Station><name>Radio $id</name><uri>$base/stream/$id.mp3</uri></Station>"; done
      echo '</Stations>'
    } >"$XDG_DATA_HOME/goodvibes/stations.xml"
    warm_goodvibes "$stream"
    trayer --edge top --align left --widthtype request --height 32 >"$work/trayer.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do xdotool search --name '^panel$' >/dev/null 2>&1 && break; sleep 0.1; done
    goodvibes --status-icon "$stream" >"$work/goodvibes.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    # Its icon: a small window of its own, docked in the tray.
    local icon="" candidate
    for _ in $(seq 100); do
      for candidate in $(xdotool search --onlyvisible --class goodvibes 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$candidate")"
        if [ "$WIDTH" -le 48 ] && [ "$HEIGHT" -le 48 ]; then icon=$candidate; break 2; fi
      done
      sleep 0.1
    done
    [ -n "$icon" ] || fail "Goodvibes's status icon was not docked"
    click="--click $((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
    heard_within 30 || fail "Goodvibes was not heard"
  else
    name="Tavuro Radio"
    click="--write $work/tray.in activate"
    local app
    app=$(sandbox_app "$build/src/tavuro-radio")
    sandbox_play_on_start 1000
    if [ "$kind" = cold ]; then TAVURO_HIDDEN_PAGES_MS=1000 sandbox_launch "$app"; else sandbox_launch "$app"; fi
    pid=$app_pid
    waitfor "$work/app.log" 'Playback started successfully' 150 || fail "the app did not play"
    heard_within 30 || fail "the app was not heard"
  fi
  idle "$pid"
  echo ready >&5

  local shown=0
  while read -r _ <&6; do
    if [ -n "$window" ]; then
      echo "close $((window))" >&4
      unmapped "$window"
    fi
    if [ "$kind" = cold ]; then
      for _ in $(seq 200); do [ -z "$(pgrep -P "$pid" || true)" ] && break; sleep 0.05; done
      [ -z "$(pgrep -P "$pid" || true)" ] || fail "the window's process outlived its time in the tray"
    fi
    idle "$pid"
    # shellcheck disable=SC2086
    out=$("$watch" --name "$name" ${SHOTS:+--shot "$SHOTS/$kind-$shown.ppm"} $click) || fail "no first frame"
    shown=$((shown + 1))
    read -r _ window _ map _ first _ settled <<<"$out"
    [ "$kind" != goodvibes ] || xdotool mousemove 900 700 # off the window and the icon
    echo "$map $first $settled" >&5
  done
}

kinds=(cold warm goodvibes)
declare -A label=([cold]="app cold" [warm]="app warm" [goodvibes]="Goodvibes")
for kind in "${kinds[@]}"; do
  mkfifo "$bench/$kind.in" "$bench/$kind.out"
  (contender "$kind") 6<"$bench/$kind.in" 5>"$bench/$kind.out" </dev/null >"$bench/$kind.log" 2>&1 &
  agent[$kind]=$!
  exec {fd}>"$bench/$kind.in"; to[$kind]=$fd
  exec {fd}<"$bench/$kind.out"; from[$kind]=$fd
done
# KIND's figures for one more round, in $map $first $settled.
ask() {
  echo round >&"${to[$1]}"
  read -t 120 -r map first settled <&"${from[$1]}" ||
    { echo "${label[$1]} gave no answer; its log (tail):"; tail -n 20 "$bench/$1.log"; exit 1; }
}
for kind in "${kinds[@]}"; do
  read -t 300 -r line <&"${from[$kind]}" && [ "$line" = ready ] ||
    { echo "${label[$kind]} did not start; its log (tail):"; tail -n 20 "$bench/$kind.log"; exit 1; }
done
echo "== a click on the tray icon to the first frame of the window shown again, ms ($rounds rounds)"
for kind in "${kinds[@]}"; do ask "$kind"; done # not counted
# Each round's figures, one line a round, per kind and figure.
declare -A got
for round in $(seq "$rounds"); do
  for i in 0 1 2; do
    kind=${kinds[$(((round - 1 + i) % 3))]}
    ask "$kind"
    got[$kind.first]+="$first"$'\n' got[$kind.map]+="$map"$'\n' got[$kind.settled]+="$settled"$'\n'
  done
  line="round $round:"
  for kind in "${kinds[@]}"; do
    line+=" ${label[$kind]} $(tail -n 1 <<<"${got[$kind.first]%$'\n'}")"
    line+=" (mapped $(tail -n 1 <<<"${got[$kind.map]%$'\n'}"), settled $(tail -n 1 <<<"${got[$kind.settled]%$'\n'}"));"
  done
  echo "${line%;}"
done
med() { awk 'NF' <<<"${got[$1]}" | median; }
printf '%-24s %10s %10s %10s\n' "medians" "app cold" "app warm" "Goodvibes"
printf '%-24s %10s %10s %10s\n' "first frame" "$(med cold.first)" "$(med warm.first)" "$(med goodvibes.first)"
printf '%-24s %10s %10s %10s\n' "mapped" "$(med cold.map)" "$(med warm.map)" "$(med goodvibes.map)"
printf '%-24s %10s %10s %10s\n' "settled (0.5 s still)" "$(med cold.settled)" "$(med warm.settled)" "$(med goodvibes.settled)"
c=$(med cold.first) w=$(med warm.first) g=$(med goodvibes.first)
echo "ratios of the first-frame medians: app cold / Goodvibes $(ratio "$c" "$g"), app warm / Goodvibes" \
  "$(ratio "$w" "$g"), app cold / app warm $(ratio "$c" "$w")"
echo "not measured: a compositor and a window manager (none here: no redirection, no decorations, no" \
  "animation of the map), a real GPU (the app draws in software here, Goodvibes through GTK's Cairo)," \
  "a real panel's handling of the click (the app's figure holds the stand-in tray host reading the line" \
  "and its blocking D-Bus calls, Goodvibes's a pointer press through XTEST), the screen's refresh (the" \
  "time a frame waits for its scan-out), and a cold disk (both programs' files are in the page cache)"

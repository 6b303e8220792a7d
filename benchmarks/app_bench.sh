#!/usr/bin/env bash
# The app's own costs, each beside its reference in the same run, under Xvfb
# with a private PulseAudio null sink and the development catalogue server:
#   1. process start to the first frame, beside a minimal Qt Quick window;
#   2. CPU while a station plays for DURATION seconds (default 60, in ROUNDS
#      alternating rounds, default 5: medians and spread), window
#      shown and idle, then hidden as in the tray, beside bare mpv with the
#      app's own player options and Goodvibes (when installed) on the same
#      stream;
#   3. memory while playing with the whole catalogue loaded (every page,
#      scrolled to the end), beside the minimal window plus mpv playing the
#      same stream with the app's options: the app's two processes (the
#      player's and the window's) beside those two, as PSS of each pair
#      running alone with the X server and the sound server, and as the sum
#      of their resident sets;
#   4. a click on a row to the first audible sound, beside an mpv already
#      running with the app's player options (bench_first_sound);
#   5. launch with play-on-start to the first sound, beside a minimal
#      window's first frame plus a warm mpv's first sound plus the app's
#      designed waits.
# DESKTOP=1 runs the app with a private D-Bus session and a stand-in tray host,
# so that its MPRIS service and tray icon are live and "hidden" is the tray.
# Usage: benchmarks/app_bench.sh   (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
duration=${DURATION:-60}
runs=${RUNS:-7}
sections=${SECTIONS:-12345} # which of the five to run
desktop=${DESKTOP:-0} # 1: a D-Bus session and a tray host, so MPRIS and the tray icon are live

source "$root/tests/e2e/sandbox.sh"
source "$root/benchmarks/lib.sh"
sandbox_start "$build/tools/catalogue-server/tavuro-catalogue" with-display
stream="$base/stream/1000.mp3"

app=$(sandbox_app "$build/src/tavuro-radio")
if [ "$desktop" = 1 ]; then
  sandbox_dbus
  mkfifo "$work/tray.in"
  "$build/tests/e2e/trayhost" <"$work/tray.in" >"$work/tray.out" 2>&1 &
  pids+=($!)
  exec 4>"$work/tray.in"
fi
# Hides the window and shows it again: into the tray through the window
# manager's close request when the tray is live, else by unmapping it.
hide_window() { if [ "$desktop" = 1 ]; then echo "close $window" >&4; else xdotool windowunmap "$window"; fi; }
show_window() { if [ "$desktop" = 1 ]; then echo "activate" >&4; else xdotool windowmap "$window"; fi; }
minimal="$build/benchmarks/minimal_window"

rss_kb() { awk '/VmRSS/ { print $2 }' "/proc/$1/status"; }

# Milliseconds from launch to the first frame the scene graph renders; the
# log up to that frame is kept in $work/first_frame.log.
first_frame() {
  local fifo=$work/fifo
  rm -f "$fifo"; mkfifo "$fifo"
  : >"$work/first_frame.log"
  local t0 ms="" line
  t0=$(date +%s%N)
  QSG_RENDER_TIMING=1 QT_LOGGING_RULES='qt.scenegraph.time.*=true' "$@" >"$fifo" 2>&1 &
  local pid=$!
  while read -r line; do
    echo "$line" >>"$work/first_frame.log"
    if [[ $line == *"time in renderer"* ]]; then ms=$((($(date +%s%N) - t0) / 1000000)); break; fi
  done <"$fifo"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo "$ms"
}

if [[ $sections == *1* ]]; then
  echo "== 1. start to first frame ($runs runs each, alternating)"
  # The minimal window as Qt draws it by default, and drawn in software as
  # the app draws itself where there is no graphics device (as here).
  app_ms=() min_ms=() soft_ms=()
  for _ in $(seq "$runs"); do
    app_ms+=("$(first_frame "$app")")
    drawn=$(drawn_as "$work/first_frame.log")
    min_ms+=("$(first_frame "$minimal")")
    soft_ms+=("$(first_frame env QT_QUICK_BACKEND=software "$minimal")")
  done
  a=$(printf '%s\n' "${app_ms[@]}" | median); m=$(printf '%s\n' "${min_ms[@]}" | median)
  sm=$(printf '%s\n' "${soft_ms[@]}" | median)
  echo "app (drawn $drawn): ${app_ms[*]} ms; minimal window: ${min_ms[*]} ms; minimal window in software: ${soft_ms[*]} ms"
  echo "medians: app $a ms, minimal $m ms, ratio $(ratio "$a" "$m"); minimal in software $sm ms, ratio $(ratio "$a" "$sm")"
fi

if [[ $sections == *5* ]]; then
  echo "== 5. launch with play-on-start to first sound ($runs runs each, alternating)"
  # The anchor adds what the app cannot do without: a minimal window's first
  # frame, a warm mpv's first sound, and the 2.0 s the app waits by design
  # (1.5 s of splash, then 0.5 s before it plays the last station).
  min_ms=()
  for _ in $(seq "$runs"); do min_ms+=("$(first_frame "$minimal")"); done
  m=$(printf '%s\n' "${min_ms[@]}" | median)
  sandbox_play_on_start 1000
  out=$("$build/benchmarks/bench_first_sound" "$stream" "$runs" "exec $app" \
    "sleep 0.3 exec pkill -x tavuro-radio" 2>/dev/null | grep -v '^\[')
  echo "$out" | sed -n 2,3p
  read -r launch warm < <(echo "$out" | sed -n 's/.*medians: app \([0-9]*\) ms.* \([0-9]*\) ms, ratio.*/\1 \2/p')
  anchor=$((m + warm + 2000))
  echo "medians: launch to sound $launch ms; anchor $m ms (first frame) + $warm ms (warm mpv) + 2000 ms = $anchor ms;" \
    "ratio $(ratio "$launch" "$anchor") (goal <= 1.05)"
  rm -f "$XDG_DATA_HOME/Tavuro/Tavuro Radio/preferences.json"
fi

# Section 3's anchor, measured before the app starts so that it shares no
# library with the app: a minimal Qt Quick window beside mpv playing the same
# stream with the app's own player options, running together; the window as
# Qt draws it by default, and drawn in software as the app draws itself where
# there is no graphics device. Prints the PSS of both, then the sum of their
# resident sets, in kB.
anchor_memory() {
  QT_QUICK_BACKEND=${1:-} "$minimal" >/dev/null 2>&1 &
  local window_pid=$!
  mpv_as_app "$stream" &
  local mpv_pid=$!
  pids+=("$window_pid" "$mpv_pid")
  sleep 5
  echo "$(($(pss_kb "$window_pid") + $(pss_kb "$mpv_pid"))) $(($(rss_kb "$window_pid") + $(rss_kb "$mpv_pid")))"
  kill "$window_pid" "$mpv_pid"; wait "$window_pid" "$mpv_pid" 2>/dev/null || true
}
if [[ $sections == *3* ]]; then
  read -r anchor_pss anchor_rss < <(anchor_memory)
  read -r soft_pss soft_rss < <(anchor_memory software)
fi

# The app, playing the first station, for the other three. Hidden, it lets go
# of its pages after 2 s rather than 30, so that the second's slice in the
# tray measures the state it stays in.
TAVURO_HIDDEN_PAGES_MS=2000 sandbox_launch "$app"
sleep 3
xdotool mousemove $((wx + 160)) $((wy + 180)) click 1
for _ in $(seq 150); do grep -q 'Playback started successfully' "$work/app.log" && break; sleep 0.1; done
xdotool mousemove 5 5
sleep 5
if [[ $sections == *2* ]]; then
echo "== 2. CPU while playing, ${duration}s each"
# Each slice measures a steady state: hidden, it begins once the window has
# let go of its pages (the app is told to do so 2 s after hiding, in place of
# 30 s), and shown, once the pages made afresh have settled. What hiding and
# showing cost once is left out; it is not what hours in the tray cost.
# Time on CPU during one slice, in ns.
slice() { cpu_mark "$1" "$work/cpu.$1"; sleep "$2"; cpu_since "$1" "$work/cpu.$1"; }
# The same for the app (its player's process and, while shown, its window's),
# also counting apart what its own threads took: all but the player library's
# and the sound server client's ("mpv/...", "threaded-ml"), which bare mpv has
# too. Adds the latter to $own.
own_threads() {
  local p t c
  for p in $(tree_pids "$1"); do
    for t in /proc/"$p"/task/*; do
      c=$(cat "$t/comm" 2>/dev/null) || continue
      [[ $c == mpv/* || $c == threaded-ml ]] || echo "${t##*/}"
    done
  done
}
# How often each thread of PID and its children has gone to sleep so far, a
# line each.
wakes_mark() {
  local p t
  for p in $(tree_pids "$1"); do
    for t in /proc/"$p"/task/*; do
      echo "${t##*/} $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null || echo 0)"
    done
  done >"$2"
}
# Each wakeup of the app's own threads is work nobody asked for while
# nothing changes; unlike CPU time, their count hardly varies from run to run.
own_sum() {
  awk 'FILENAME == ARGV[1] { b[$1] = $2; next } FILENAME == ARGV[2] { n[$1] = $2; next }
    { s += n[$1] - b[$1] } END { printf "%.0f", s }' "$@"
}
# The same over every thread of the two marks.
all_sum() { own_sum "$1" "$2" <(cut -d' ' -f1 "$2"); }
app_slice() {
  cpu_mark "$app_pid" "$work/app0"
  wakes_mark "$app_pid" "$work/wakes0"
  sleep "$1"
  cpu_since "$app_pid" "$work/app0" >"$work/app_ns"
  wakes_mark "$app_pid" "$work/wakes1"
  own_threads "$app_pid" >"$work/owned"
  own=$((own + $(own_sum "$work/app0" "$work/app0.now" "$work/owned")))
  own_wakes=$((own_wakes + $(own_sum "$work/wakes0" "$work/wakes1" "$work/owned")))
  app_wakes=$((app_wakes + $(all_sum "$work/wakes0" "$work/wakes1")))
  cat "$work/app_ns"
}
lets_go() { grep -c 'its pages are let go' "$work/app.log" || true; }
rounds=${ROUNDS:-5} part=$((duration / rounds))
# The player bar's play/pause button, the pointer moved off it after.
play_pause() { xdotool mousemove $((wx + 324)) $((wy + 584)) click 1; xdotool mousemove 5 5; }
if command -v goodvibes >/dev/null; then
  play_pause # the app paused meanwhile
  warm_goodvibes "$stream"
  play_pause
  sleep 4
fi
gone=0 own=0 own_wakes=0 app_wakes=0 bare_wakes=0
# Each round's CPU time per slice, in ns, one file a kind.
: >"$work/r.shown"; : >"$work/r.hidden"; : >"$work/r.bare"; : >"$work/r.gv"
# The same stream in each, with the app paused meanwhile.
anchor_slice() {
  play_pause
  "$@" &
  local pid=$!
  sleep 3
  wakes_mark "$pid" "$work/wakes0"
  slice "$pid" "$part"
  wakes_mark "$pid" "$work/wakes1"
  anchor_wakes=$(all_sum "$work/wakes0" "$work/wakes1")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  play_pause # and play again
  sleep 4
}
for _ in $(seq "$rounds"); do
  app_slice "$part" >"$work/slice"; echo "$(<"$work/slice")" >>"$work/r.shown"
  hide_window
  if [ "$desktop" = 1 ]; then
    for _ in $(seq 150); do [ "$(lets_go)" -gt "$gone" ] && break; sleep 0.1; done
    gone=$(lets_go)
  fi
  sleep 3
  app_slice "$part" >"$work/slice"; echo "$(<"$work/slice")" >>"$work/r.hidden"
  show_window; sleep 5
  # The app's own player options, so that only the app's own costs differ.
  anchor_slice mpv_as_app "$stream" >>"$work/r.bare"; echo >>"$work/r.bare"
  bare_wakes=$((bare_wakes + anchor_wakes))
  if command -v goodvibes >/dev/null; then
    anchor_slice goodvibes --without-ui "$stream" >>"$work/r.gv"; echo >>"$work/r.gv"
  fi
done
# Percent of one core: each round's, then the median and the spread (min-max).
pcts() { awk -v d="$part" 'NF { printf "%s%.2f", (n++ ? " " : ""), 100 * $1 / 1e9 / d }' "$1"; }
med() { awk 'NF' "$1" | median; }
spread() { sort -n "$1" | awk -v d="$part" 'NF { v[++n] = 100 * $1 / 1e9 / d } END { printf "%.2f-%.2f", v[1], v[n] }'; }
pct() { awk -v ns="$1" -v d="$part" 'BEGIN { printf "%.2f", 100 * ns / 1e9 / d }'; }
report() { echo "  $1: rounds $(pcts "$2") %, median $(pct "$(med "$2")") %, spread $(spread "$2") %"; }
echo "CPU in % of one core, $rounds alternating rounds of ${part}s:"
report "app shown and idle" "$work/r.shown"
report "app hidden ($([ "$desktop" = 1 ] && echo "in the tray, its pages let go" || echo "unmapped"))" "$work/r.hidden"
report "bare mpv with the app's options" "$work/r.bare"
[ -s "$work/r.gv" ] && report "Goodvibes" "$work/r.gv"
echo "of which the app's own threads (all but the player library's and the sound client's): $(awk -v ns="$own" \
  -v d="$((2 * part * rounds))" 'BEGIN { printf "%.3f", 100 * ns / 1e9 / d }')% over both," \
  "woken $(awk -v n="$own_wakes" -v d="$((2 * part * rounds))" 'BEGIN { printf "%.1f", n / d }') times a second"
echo "wakeups a second, every thread: app $(awk -v n="$app_wakes" -v d="$((2 * part * rounds))" \
  'BEGIN { printf "%.1f", n / d }') (shown and hidden), bare mpv $(awk -v n="$bare_wakes" \
  -v d="$((part * rounds))" 'BEGIN { printf "%.1f", n / d }')"
shown=$(med "$work/r.shown") hidden=$(med "$work/r.hidden") bare=$(med "$work/r.bare")
echo "ratios of medians to mpv: shown $(ratio "$shown" "$bare"), hidden $(ratio "$hidden" "$bare") (goal <= 1.05)"
if [ -s "$work/r.gv" ]; then
  gv=$(med "$work/r.gv")
  echo "ratios of medians to Goodvibes: shown $(ratio "$shown" "$gv"), hidden $(ratio "$hidden" "$gv") (goal <= 1.0)"
fi
echo "not measured: the sound server's and the X server's share (both players feed the same sink); the cost of hiding and showing once"
fi

if [[ $sections == *3* ]]; then
echo "== 3. memory, playing, the whole catalogue loaded"
# Scrolls until no new page has been asked for over the last 40 notches: the
# list is at its end and holds every station the catalogue has.
xdotool mousemove $((wx + 200)) $((wy + 350))
pages() { grep -c '<-- 200 OK .*stations?page=' "$work/app.log"; }
still=0 seen=$(pages)
while [ "$still" -lt 40 ]; do
  xdotool click 5; sleep 0.05
  now=$(pages)
  if [ "$now" = "$seen" ]; then still=$((still + 1)); else still=0 seen=$now; fi
done
echo "pages loaded: $(grep -o 'stations?page=[0-9]*' "$work/app.log" | sort -u | wc -l)"
sleep 2
app_pss=$(tree_pss_kb "$app_pid") app_rss=$(tree_rss_kb "$app_pid")
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
# PSS: what each pair costs beside the X server and the sound server, pages
# shared within the pair counted once; the goal's measure.
echo "PSS: app (its player's and its window's processes) $(mib "$app_pss") MiB;" \
  "minimal window + mpv playing, together $(mib "$anchor_pss") MiB; ratio $(ratio "$app_pss" "$anchor_pss") (goal <= 1.0)"
echo "  the same with the minimal window in software: $(mib "$soft_pss") MiB; ratio $(ratio "$app_pss" "$soft_pss")"
# Resident sets summed: every page each process has in memory, shared ones
# counted in full in each, as if each ran alone.
echo "RSS summed: app $(mib "$app_rss") MiB; minimal window + mpv $(mib "$anchor_rss") MiB, ratio" \
  "$(ratio "$app_rss" "$anchor_rss"); in software $(mib "$soft_rss") MiB, ratio $(ratio "$app_rss" "$soft_rss")"
echo "not measured: the sound server's and the X server's share of the work; where a window draws through OpenGL without a graphics device, most of its anonymous memory beyond the libraries is Mesa's rasteriser's (llvmpipe: compiled shaders, textures)"
fi

if [[ $sections == *4* ]]; then
echo "== 4. click on a row to first sound ($runs runs each, alternating)"
xdotool key XF86AudioStop # silence first: stopped, as mpv is between its runs
sleep 1
"$build/benchmarks/bench_first_sound" "$stream" "$runs" \
  "mousemove $((wx + 160)) $((wy + 180)) click 1" \
  "sleep 0.5 key XF86AudioStop" 2>/dev/null | grep -v '^\['
fi

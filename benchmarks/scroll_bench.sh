#!/usr/bin/env bash
# Scrolling the station list to its end by mouse wheel: CPU time and frames
# rendered for NOTCHES wheel notches (default 240, at one notch every 20 ms),
# the app beside a plain Qt Quick ListView of 300 rows of 72 px in a window
# of the app's size (minimal_window list), both under Xvfb; the plain list
# as Qt draws it by default (here OpenGL through llvmpipe) and drawn in
# software, as the app draws itself where there is no graphics device.
# ROUNDS alternating rounds (default 5), medians.
# The app loads its pages from the development catalogue server while it
# scrolls, as a user's scroll does; the plain list has all its rows at once.
# Not measured: pictures (the development server's stations have none that
# load), the X server's and the compositor's share, the first page's load.
# Usage: benchmarks/scroll_bench.sh   (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
rounds=${ROUNDS:-5}
notches=${NOTCHES:-240}
source "$root/tests/e2e/sandbox.sh"
source "$root/benchmarks/lib.sh"
sandbox_start "$build/tools/catalogue-server/tavuro-catalogue" with-display
app=$(sandbox_app "$build/src/tavuro-radio")
minimal="$build/benchmarks/minimal_window"
# A frame, as the threaded render loop and the software one each log it.
frames() { grep -cE 'frame rendered in|Frame rendered with' "$1" || true; }

# Scrolls window $2 of process $1 (its log $3) and prints "cpu_ms frames".
scroll() {
  local pid=$1 win=$2 log=$3 t f
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 200)) $((Y + 400))
  sleep 1
  cpu_mark "$pid" "$work/cpu0"; f=$(frames "$log")
  xdotool click --repeat "$notches" --delay 20 5
  sleep 1 # the flick's end
  echo "$(($(cpu_since "$pid" "$work/cpu0") / 1000000)) $(($(frames "$log") - f))"
}

run_app() {
  rm -rf "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  QSG_RENDER_TIMING=1 QT_LOGGING_RULES='qt.scenegraph.time.*=true' "$app" >"$work/app.log" 2>&1 &
  local pid=$! win
  pids+=($pid)
  win=$(xdotool search --sync --onlyvisible --name "^Tavuro Radio$" | head -1)
  for _ in $(seq 100); do grep -q '<-- 200 OK .*stations?page=1' "$work/app.log" && break; sleep 0.1; done
  sleep 2 # the splash gone and the first page shown
  scroll "$pid" "$win" "$work/app.log"
  echo "pages: $(grep -o 'stations?page=[0-9]*' "$work/app.log" | sort -u | wc -l)" >"$work/pages"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

# The plain list as Qt draws it by default; with "software", drawn by the
# software renderer as the app draws itself where there is no graphics device.
run_list() {
  QT_QUICK_BACKEND=${1:-} QSG_RENDER_TIMING=1 QT_LOGGING_RULES='qt.scenegraph.time.*=true' \
    "$minimal" list >"$work/list.log" 2>&1 &
  local pid=$! win
  pids+=($pid)
  win=$(xdotool search --sync --onlyvisible --name "^Plain list$" | head -1)
  sleep 2
  scroll "$pid" "$win" "$work/list.log"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

app_cpu=() app_frames=() list_cpu=() list_frames=() soft_cpu=() soft_frames=()
for _ in $(seq "$rounds"); do
  run_app >"$work/result"; read -r c f <"$work/result"; app_cpu+=("$c"); app_frames+=("$f")
  run_list >"$work/result"; read -r c f <"$work/result"; list_cpu+=("$c"); list_frames+=("$f")
  run_list software >"$work/result"; read -r c f <"$work/result"; soft_cpu+=("$c"); soft_frames+=("$f")
done
ac=$(printf '%s\n' "${app_cpu[@]}" | median); lc=$(printf '%s\n' "${list_cpu[@]}" | median)
af=$(printf '%s\n' "${app_frames[@]}" | median); lf=$(printf '%s\n' "${list_frames[@]}" | median)
sc=$(printf '%s\n' "${soft_cpu[@]}" | median); sf=$(printf '%s\n' "${soft_frames[@]}" | median)
echo "== scrolling $notches notches, $rounds alternating rounds ($(cat "$work/pages") in the app's last round; the app drawn $(drawn_as "$work/app.log"))"
echo "CPU ms: app ${app_cpu[*]}; plain list ${list_cpu[*]}; plain list in software ${soft_cpu[*]}"
echo "frames: app ${app_frames[*]}; plain list ${list_frames[*]}; plain list in software ${soft_frames[*]}"
echo "medians: CPU app $ac ms, plain list $lc ms, ratio $(ratio "$ac" "$lc") (goal <= 2); plain list in software $sc ms, ratio $(ratio "$ac" "$sc")"
echo "         frames app $af, plain list $lf, ratio $(ratio "$af" "$lf"); plain list in software $sf, ratio $(ratio "$af" "$sf")"

#!/usr/bin/env bash
# How the station list's costs grow with the catalogue: for catalogues of
# 300, 1000, 3000 and 10000 stations (the development server's --stations),
# the list scrolled by mouse wheel from its top to its last row, under Xvfb:
#   - CPU per row scrolled, the app (loading its pages from the server as it
#     scrolls) beside a plain Qt Quick ListView of as many rows (goal: at
#     most 2x), drawn as Qt draws it by default and drawn in software, as
#     the app draws itself where there is no graphics device (as here);
#   - the app's memory (PSS) added per 1000 stations loaded, from the first
#     page to the last (goal: at most 2 MB).
# SIZES overrides the catalogue sizes. The app loads the pictures of the rows
# it shows from the development server, as it would from the catalogue; the
# plain list has none. The memory added includes what scrolling costs once
# (glyphs, the picture cache, the renderer's buffers), so small catalogues
# show a larger figure per 1000. Not measured: the X server's share, the
# first page's load; the plain list holds its rows from the start, so its
# memory is not compared.
# Usage: benchmarks/scale_bench.sh   (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
sizes=${SIZES:-300 1000 3000 10000}

if [ "${1:-}" != --one ]; then
  echo "stations  app CPU/row  plain CPU/row  ratio  plain in software  ratio  app PSS first page -> all  added per 1000"
  for n in $sizes; do "$0" --one "$n"; done
  exit 0
fi
n=$2
export CATALOGUE_ARGS="--stations $n"
source "$root/tests/e2e/sandbox.sh"
source "$root/benchmarks/lib.sh"
sandbox_start "$build/tools/catalogue-server/tavuro-catalogue" with-display
app=$(sandbox_app "$build/src/tavuro-radio")
pages=$(((n + 1 + 49) / 50)) # the server adds one station of its own
# Wheel notches over window $1, 25 at a time, until the command $2 holds or
# $3 notches are given; sets `notches` to how many were.
wheel() {
  local win=$1 done=$2 most=$3
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 200)) $((Y + 400))
  sleep 1
  notches=0
  while [ "$notches" -lt "$most" ]; do
    xdotool click --repeat 25 --delay 8 5
    notches=$((notches + 25))
    $done && break
  done
  sleep 1 # the flick's end
}

QSG_RENDER_TIMING=0 "$app" >"$work/app.log" 2>&1 &
pid=$!; pids+=($pid)
win=$(xdotool search --sync --onlyvisible --name "^Tavuro Radio$" | head -1)
for _ in $(seq 150); do grep -q '<-- 200 OK .*stations?page=1&' "$work/app.log" && break; sleep 0.1; done
sleep 2
before_pss=$(tree_pss_kb "$pid"); cpu_mark "$pid" "$work/cpu0"
last_page() { grep -q "<-- 200 OK .*stations?page=$pages&" "$work/app.log"; }
wheel "$win" last_page 100000
app_ns=$(cpu_since "$pid" "$work/cpu0"); after_pss=$(tree_pss_kb "$pid")
kill "$pid"; wait "$pid" 2>/dev/null || true

# The plain list as Qt draws it by default, then drawn in software as the app
# draws itself where there is no graphics device; each given as many notches
# as the app needed to reach its last page: the same rows.
plain_list() {
  QT_QUICK_BACKEND=${1:-} "$build/benchmarks/minimal_window" list "$n" >"$work/list.log" 2>&1 &
  local pid=$! win
  pids+=($pid)
  win=$(xdotool search --sync --onlyvisible --name "^Plain list$" | head -1)
  sleep 2
  cpu_mark "$pid" "$work/cpu0"
  wheel "$win" false "$notches"
  cpu_since "$pid" "$work/cpu0"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}
plain_ns=$(plain_list)
soft_ns=$(plain_list software)

awk -v n="$n" -v a="$app_ns" -v p="$plain_ns" -v s="$soft_ns" -v b="$before_pss" -v f="$after_pss" 'BEGIN {
  printf "%8d  %9.1f us  %11.1f us  %5.2f  %11.1f us  %5.2f  %6.1f MB -> %6.1f MB  %8.2f MB\n",
    n, a / n / 1000, p / n / 1000, a / p, s / n / 1000, a / s, b / 1024, f / 1024, (f - b) / 1024 / (n / 1000) }'

#!/usr/bin/env bash
# Measures play-to-first-sound for the app's player and for bare mpv on a
# local live stream, through a private PulseAudio null sink.
# Usage: benchmarks/first_sound.sh [RUNS] [switch]   (after scripts/build)
# With "switch", the app's time is a change of station while another plays.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${1:-9}
mode=${2:-}

source "$root/tests/e2e/sandbox.sh"
sandbox_start "$build/tools/catalogue-server/tavuro-catalogue"
if [ "$mode" = switch ]; then
  "$build/benchmarks/bench_first_sound" "$base/stream/1001.mp3" "$runs" --switch-from "$base/stream/1002.mp3"
else
  "$build/benchmarks/bench_first_sound" "$base/stream/1001.mp3" "$runs"
fi

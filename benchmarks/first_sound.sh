#!/usr/bin/env bash
# Measures play-to-first-sound for the app's player and for bare mpv on a
# local live stream, through a private PulseAudio null sink.
# Usage: benchmarks/first_sound.sh [RUNS]   (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${1:-9}

source "$root/tests/e2e/sandbox.sh"
sandbox_start "$build/tools/catalogue-server/tavuro-catalogue"
"$build/benchmarks/bench_first_sound" "$base/stream/1001.mp3" "$runs"

#!/usr/bin/env bash
# Opening the player and search screens to their first frame, beside pushing
# an empty page, in one warm window under Xvfb, drawn as the app draws its
# window here (without a graphics device: in software); then again through
# OpenGL, which Mesa emulates on the processor here, as a machine with a
# graphics device would draw it (the device's own speed aside).
# Usage: benchmarks/screens_bench.sh [ROUNDS]   (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
source "$root/tests/e2e/sandbox.sh"
sandbox_start "$build/tools/catalogue-server/tavuro-catalogue" with-display
"$build/benchmarks/bench_screens" "${1:-15}" 2> >(grep -v '^\[\|tavuro\.' >&2)
QSG_RHI_BACKEND=opengl "$build/benchmarks/bench_screens" "${1:-15}" 2> >(grep -v '^\[\|tavuro\.' >&2)

#!/usr/bin/env bash
# Streams heard at a private PulseAudio sink through a cutting proxy: formats,
# a playlist with bad entries, drops, an outage and a pause during one.
set -euo pipefail
test_binary=$1
catalogue=$2

source "$(dirname "$0")/sandbox.sh"
sandbox_start "$catalogue"
TAV_CATALOGUE=$base "$test_binary"

#!/usr/bin/env bash
# What the app carries of mpv and FFmpeg is built from the sources the mirror
# has now (a security release of either builds them again), and what sits
# beside the programs of this build is that build: an older copy never plays.
#   carried_sources.sh ROOT CARRIED_DIR PROGRAM_DIR
set -euo pipefail
root=$1 carried=$2 programs=$3
if [ -z "$carried" ]; then
  echo "this build carries no libmpv (the system's plays): nothing to check"
  echo "1 passed, 0 failed"
  exit 0
fi
"$root/scripts/linux-libmpv" --check || { echo "FAIL: the carried libraries are older than the mirror's sources"; exit 1; }
for lib in "$carried"/lib*.so.[0-9]*; do
  case "$lib" in *.so.*.*) continue ;; esac
  cmp -s "$lib" "$programs/$(basename "$lib")" || { echo "FAIL: $(basename "$lib") beside the programs is not the one built"; exit 1; }
done
echo "1 passed, 0 failed"

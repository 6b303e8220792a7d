#!/usr/bin/env bash
# Runs a benchmark as on a loaded machine: BUSY plain loops (1 by default)
# keep cores busy at the benchmark's own priority for as long as it runs, and
# stop with it. The benchmark takes its own variables as usual.
# Usage: benchmarks/under_load.sh benchmarks/app_bench.sh
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGUMENT...]"; exit 2; }
busy=()
stop_busy() {
  [ ${#busy[@]} -gt 0 ] || return 0
  kill "${busy[@]}" 2>/dev/null || true
  wait "${busy[@]}" 2>/dev/null || true
}
trap stop_busy EXIT
for _ in $(seq "${BUSY:-1}"); do
  (exec yes >/dev/null) &
  busy+=($!)
done
echo "under load: ${#busy[@]} busy loop(s) beside the benchmark"
"$@"

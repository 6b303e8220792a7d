# What the benchmark scripts share; sourced after tests/e2e/sandbox.sh.

# The median of the numbers on standard input, one per line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# A / B to two places.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# CPU time of process PID in nanoseconds, summed over its threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
# Whether the sandbox's sink is heard within a second.
loud() {
  timeout 1 parecord -d tav_sink.monitor --file-format=wav "$work/level.wav" 2>/dev/null || true
  awk -v r="$(sox "$work/level.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')" 'BEGIN { exit !(r > 0.01) }'
}
# Goodvibes as a listener has it: its first start in a fresh home scans every
# GStreamer plug-in into a registry, which costs tens of megabytes and seconds
# of CPU once. Plays STREAM until it is heard, so that the registry is written,
# then stops; the rounds after measure the player, not the scan.
warm_goodvibes() {
  goodvibes --without-ui "$1" >"$work/goodvibes-warm.log" 2>&1 &
  local pid=$!
  heard_within 30 || { echo "Goodvibes was not heard"; cat "$work/goodvibes-warm.log"; kill "$pid"; return 1; }
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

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

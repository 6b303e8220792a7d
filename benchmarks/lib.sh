# What the benchmark scripts share; sourced after tests/e2e/sandbox.sh.

# The median of the numbers on standard input, one per line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# How the app drew itself, from its log: in software where it found no
# graphics device, else as Qt chooses.
drawn_as() { if grep -q 'Drawing the window in software' "$1"; then echo "in software"; else echo "as Qt chooses"; fi; }
# A / B to two places.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# The process PID and its children: the app's window runs in a process of its
# own, started by the player's.
tree_pids() { echo "$1" $(pgrep -P "$1" || true); }
# Proportional set size of a process, and of a process with its children, in
# kB: pages shared between them counted once.
pss_kb() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }
tree_pss_kb() {
  local total=0 each
  for each in $(tree_pids "$1"); do total=$((total + $(pss_kb "$each" 2>/dev/null || echo 0))); done
  echo "$total"
}
# Resident set of a process with its children, each counted in full, in kB.
tree_rss_kb() {
  local total=0 each
  for each in $(tree_pids "$1"); do
    total=$((total + $(awk '/VmRSS/ { print $2 }' "/proc/$each/status" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
# CPU time of process PID and its children in nanoseconds, thread by thread:
# cpu_mark PID FILE notes each thread's time now; cpu_since PID FILE prints
# the time taken since, each live thread from its own mark (a new one, of a
# process started meanwhile too, from nothing), and leaves the new reading in
# FILE.now. A thread that ends meanwhile loses only its time since the mark;
# the sum of the live threads alone would lose its whole life's.
cpu_mark() {
  local p t
  for p in $(tree_pids "$1"); do
    for t in /proc/"$p"/task/*; do
      [ -e "$t" ] || continue # the process ended meanwhile
      echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null || echo 0)"
    done
  done >"$2"
}
cpu_since() {
  cpu_mark "$1" "$2.now"
  awk 'NR == FNR { b[$1] = $2; next } { s += $2 - b[$1] } END { printf "%.0f", s }' "$2" "$2.now"
}
# mpv with the app's own player options, playing its arguments; the anchor
# beside which the app's own costs are measured. Run it in the background
# (mpv_as_app URL &): mpv takes the place of the subshell, so that $! is mpv's
# own process, to measure and to stop. It has the app's one-second sound
# queue too: this mpv waits for all of it before its first sound, where the
# app's own libmpv does not, but a station that plays costs the same. The
# first-sound anchor (bench_first_sound) keeps mpv's default queue instead.
mpv_as_app() {
  exec mpv --no-config --no-video --ao=pulse --really-quiet --load-scripts=no --osc=no --load-stats-overlay=no \
    --load-osd-console=no --load-auto-profiles=no --ytdl=no --audio-display=no --pulse-buffer=300 --cache=yes \
    --demuxer-max-bytes=8MiB --demuxer-max-back-bytes=1MiB --demuxer-donate-buffer=no --demuxer-readahead-secs=2 \
    --demuxer-lavf-o=indexmem=65536 --cache-pause-initial=no --title="Tavuro Radio" --audio-buffer=1 "$@"
}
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

# Sourced by the end-to-end tests and benchmarks: a private world for one run.
#   sandbox_start CATALOGUE [with-display]
# makes a work folder ($work) with its own home and runtime folders, starts a
# PulseAudio server whose default sink is the null sink "tav_sink", the
# development catalogue server on a free loopback port ($base), and with
# "with-display" an Xvfb screen ($DISPLAY). Everything stops on exit; set
# KEEP_WORK=1 to keep the folder and its logs.
work=$(mktemp -d)
pids=()
sandbox_cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${KEEP_WORK:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap sandbox_cleanup EXIT

# For a failure's report: whether the sandbox's sound server still answers,
# and the end of its log where it does not (a test that hears nothing may have
# lost the server, not the app's sound).
sound_server_state() {
  pactl info >/dev/null 2>&1 && return 0
  echo "--- the sound server no longer answers; its log (tail)"
  tail -n 5 "$work/pulse.log" 2>/dev/null || true
}

sandbox_start() {
  local catalogue=$1 display=${2:-}
  export XDG_RUNTIME_DIR=$work/runtime HOME=$work XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
    XDG_CONFIG_HOME=$work/config
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export PULSE_SERVER=unix:$work/native
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --load="module-native-protocol-unix socket=$work/native auth-anonymous=1" \
    --load="module-null-sink sink_name=tav_sink" >"$work/pulse.log" 2>&1 &
  pids+=($!)
  # CATALOGUE_ARGS: more options for the catalogue server, split at spaces.
  # shellcheck disable=SC2086
  "$catalogue" --port 0 ${CATALOGUE_ARGS:-} >"$work/catalogue.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do
    pactl info >/dev/null 2>&1 && grep -q Listening "$work/catalogue.log" && break
    sleep 0.1
  done
  base=$(sed -n 's/^\[Catalogue\] Listening on //p' "$work/catalogue.log")
  [ -n "$base" ] || { echo "the catalogue server did not start"; exit 1; }
  [ -z "$display" ] || sandbox_display
  pactl set-default-sink tav_sink
}

# An Xvfb screen of its own, answering, as $DISPLAY (its server $xvfb_pid). Screens started at the
# same moment by parallel tests can pick the same number and the loser dies,
# so a screen that does not answer is started again. The screen never resets:
# by default an X server resets when its last client leaves and drops every
# connection being made meanwhile, so the app, starting just as the check
# below or the accessibility bus let go, would find no display.
sandbox_display() {
  for _ in 1 2 3; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    pids+=($xvfb_pid)
    for _ in $(seq 300); do
      [ -s "$work/display" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$work/display" ]; then
      export DISPLAY=:$(cat "$work/display")
      for _ in $(seq 50); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
      done
    fi
    kill "$xvfb_pid" 2>/dev/null || true
  done
  echo "no virtual screen would start:"; cat "$work/xvfb.log"; exit 1
}

# A copy of the app with a deployment file beside it that points at the
# sandbox's catalogue server; prints the copy's path.
sandbox_app() {
  mkdir -p "$work/bin"
  cp "$1" "$work/bin/tavuro-radio"
  # The audio-only libmpv the build carries beside the app, if it does.
  local lib
  for lib in "$(dirname "$1")"/lib*.so.*; do
    [ -e "$lib" ] && cp "$lib" "$work/bin/"
  done
  printf '[server]\nbaseUrl=%s\n' "$base" >"$work/bin/tavuro-radio.ini"
  echo "$work/bin/tavuro-radio"
}

# Starts APP [ARGUMENT...] (its log in $work/app.log) and waits for its
# window: sets app_pid, window, and the window's place wx, wy and size WIDTH,
# HEIGHT.
#
# An app that could not reach the screen at all (Qt says "could not connect
# to display") is started once more on a new screen, after the state of the
# old one is told: that is the test's world failing, not the app, and it was
# seen once in a full parallel run on a screen that had just answered.
sandbox_launch() {
  local geometry="" candidate attempt
  for attempt in 1 2; do
    "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=($app_pid)
    # xdotool gives up with BadWindow when a window it walks past goes away
    # while it looks, and Qt makes helper windows of the same name at start
    # (1×1, or not yet mapped), so ask again until the shown window of a real
    # size is found and measured, for up to a minute and a half.
    for _ in $(seq 900); do
      kill -0 "$app_pid" 2>/dev/null || break
      for candidate in $(xdotool search --onlyvisible --name "^Tavuro Radio$" 2>/dev/null); do
        geometry=$(xdotool getwindowgeometry --shell "$candidate" 2>/dev/null) || { geometry=""; continue; }
        eval "$geometry"
        if [ "$WIDTH" -gt 1 ] && [ "$HEIGHT" -gt 1 ]; then window=$candidate; break 2; fi
        geometry=""
      done
      sleep 0.1
    done
    [ -z "$geometry" ] || break
    [ "$attempt" = 1 ] && grep -q 'could not connect to display' "$work/app.log" || break
    echo "the app could not reach the screen $DISPLAY; its Xvfb (pid $xvfb_pid) is" \
      "$(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo gone); its log:"
    tail -n 5 "$work/xvfb.log"
    echo "a new screen is started and the app once more"
    sandbox_display
  done
  [ -n "$geometry" ] || { echo "FAIL: the app's window never appeared"; tail -n 30 "$work/app.log"; exit 1; }
  wx=$X wy=$Y
}

# Gives the keyboard to WINDOW (the app's by default). X refuses the focus to
# a window that is not mapped yet (BadMatch), as a window just shown may
# briefly be: ask again for up to ten seconds.
sandbox_focus() {
  local target=${1:-$window}
  for _ in $(seq 100); do
    xdotool windowfocus --sync "$target" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "FAIL: the window $target never took the keyboard"; exit 1
}

# A private D-Bus session bus for the run.
sandbox_dbus() {
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nosyslog)
  export DBUS_SESSION_BUS_ADDRESS=$(head -1 <<<"$bus")
  pids+=($(tail -1 <<<"$bus"))
}

# Preferences that play STATION by themselves at the next start.
sandbox_play_on_start() {
  local dir="$XDG_DATA_HOME/Tavuro/Tavuro Radio"
  mkdir -p "$dir"
  printf '{"tavuro.tav_play_on_start":true,"tavuro.tav_last_station":%s}' "$1" >"$dir/preferences.json"
}

# Succeeds when the sink (SINK, tav_sink by default) hears sound over the
# next second.
sink_loud() {
  timeout 1 parecord -d "${1:-tav_sink}.monitor" --file-format=wav "$work/level.wav" 2>/dev/null || true
  awk -v r="$(sox "$work/level.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')" 'BEGIN { exit !(r > 0.02) }'
}

# Sound at the sink within about SECONDS (5 by default). A loaded machine can
# fill mpv's buffer a few seconds after "Playback started", so a check that
# expects sound waits for it; one that expects silence uses sink_loud once.
heard_within() { for _ in $(seq "${1:-5}"); do sink_loud "${2:-}" && return 0; done; return 1; }

# Waits up to SECONDS for PID to end and puts its exit code in $exit_code
# (124 when it had to be stopped).
sandbox_wait_exit() {
  local pid=$1
  for _ in $(seq $(($2 * 10))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"; wait "$pid" 2>/dev/null || true
    exit_code=124
    return
  fi
  exit_code=0
  wait "$pid" || exit_code=$?
}

# Starts the stand-in tray host HOST (tests/e2e/trayhost.cpp): commands to it
# go to file descriptor 4 ("close WINDOW", "activate", "click Exit"), what it
# says is in $work/tray.out; returns once it is up.
sandbox_tray_start() {
  [ -p "$work/tray.in" ] || mkfifo "$work/tray.in"
  touch "$work/tray.out"
  "$1" <"$work/tray.in" >"$work/tray.out" 2>&1 &
  pids+=($!)
  exec 4>"$work/tray.in"
  for _ in $(seq 100); do grep -q '^ready' "$work/tray.out" && return 0; sleep 0.1; done
  echo "FAIL: the tray host did not start"; exit 1
}

# Waits up to ten seconds for the app's window to be shown (yes) or hidden (no).
sandbox_window_shown() {
  local now
  for _ in $(seq 100); do
    now=$(xdotool search --onlyvisible --name "^Tavuro Radio$" >/dev/null 2>&1 && echo yes || echo no)
    [ "$now" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

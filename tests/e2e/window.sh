# Helpers for the end-to-end tests that drive the app's window as a person
# would and read it as a screen reader does. Sourced after sandbox.sh; the
# test sets $shots (a folder for screenshots, or empty) and calls
# sandbox_launch, which sets $wx and $wy.

# Fails the test, with the end of the app's log.
fail() {
  echo "FAIL: $*"; echo "--- app log (tail)"; grep -v '^\[API\]  ' "$work/app.log" | tail -n 25 || true
  sound_server_state
  exit 1
}

# The accessibility bus, and the app told to show itself on it.
sandbox_atspi() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
  pids+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
# The sandbox with a display and both buses, for the test's $catalogue; $app
# becomes the app as it is started there.
window_sandbox() {
  sandbox_start "$catalogue" with-display
  sandbox_dbus
  sandbox_atspi
  app=$(sandbox_app "$app")
}
atspi() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi.py" "$@"; }

# A picture of the window, named NAME, when screenshots were asked for.
shot() { [ -z "$shots" ] || import -window root -crop "400x700+$wx+$wy" "$shots/$1.png"; }
# Waits up to a tenth of TENTHS seconds (100) for PATTERN in the app's log.
waitlog() { for _ in $(seq "${2:-100}"); do grep -q -- "$1" "$work/app.log" && return 0; sleep 0.1; done; return 1; }
key() { xdotool key --delay 60 "$@"; sleep 0.25; }
# Runs a check until it holds, for up to ten seconds (a loaded machine may
# still be animating the last step).
eventually() { for _ in $(seq 40); do "$@" >/dev/null 2>&1 && return 0; sleep 0.25; done; "$@"; }

# Presses KEY (Tab by default) until the object with the focus matches PATTERN.
focus_on() {
  local pattern=$1 with=${2:-Tab} seen="" now
  for _ in $(seq 40); do
    now=$(atspi focused)
    grep -Eq -- "$pattern" <<<"$now" && return 0
    seen+="$now; "
    key "$with"
  done
  fail "the focus never reached /$pattern/; it went: $seen"
}
# Every control on screen has a name a listener can hear.
named() { atspi check >"$work/atspi-check.txt" || { cat "$work/atspi-check.txt"; fail "unnamed controls on $1"; }
          echo "$1: $(tail -1 "$work/atspi-check.txt")"; }

#!/usr/bin/env bash
# Recording as a listener does it: a station whose stream carries its own
# titles plays; Ctrl+R starts recording into the default folder (the Music
# folder's "Tavuro Radio"); after three title changes Ctrl+R stops it. The
# folder holds one file per song, named after each title the app logged,
# each written under the partial mark and the songs between the first and
# the last given their whole names when they ended, each an ID3-tagged MP3
# that mpv plays.
# Then an HLS station recorded for a moment: its AAC frames in one file.
set -euo pipefail
app=$1
catalogue=$2

here=$(dirname "$0")
source "$here/sandbox.sh"
source "$here/window.sh"
# Stations without a record change their stream title every 4 seconds.
CATALOGUE_ARGS="--title-seconds 4" window_sandbox
folder="$HOME/Music/Tavuro Radio"

sandbox_play_on_start 1000
sandbox_launch "$app"
waitlog 'Playback started successfully' 150 || fail "the station did not play"
waitlog 'Stream title: ' 150 || fail "no stream title arrived"
sandbox_focus
key ctrl+r
waitlog '\[StreamRecorder\] Writing ' 150 || fail "Ctrl+R did not start a recording"
# The song under way, then three changes of title.
for _ in $(seq 300); do
  [ "$(grep -c '\[StreamRecorder\] Writing ' "$work/app.log")" -ge 4 ] && break
  sleep 0.1
done
[ "$(grep -c '\[StreamRecorder\] Writing ' "$work/app.log")" -ge 4 ] || fail "the songs did not change"
# The last song has a second of audio of its own (8 KB at 64 kbit/s) before
# the stop cuts it, well before the next title is due. A title changing
# while waiting gives a new last song, which is waited for in turn.
for _ in $(seq 300); do
  current=$(sed -n 's/.*\[StreamRecorder\] Writing //p' "$work/app.log" | tail -1)
  [ "$(stat -c %s "$folder/$current" 2>/dev/null || echo 0)" -ge 8192 ] && break
  sleep 0.1
done
sandbox_focus
key ctrl+r
waitlog '\[StreamRecorder\] Recording stopped' 100 || fail "Ctrl+R did not stop the recording"

mapfile -t written < <(sed -n 's/.*\[StreamRecorder\] Writing //p' "$work/app.log")
mapfile -t partial < <(sed -n 's/.*\[StreamRecorder\] Kept as partial: //p' "$work/app.log")
mapfile -t whole < <(sed -n 's/.*\[StreamRecorder\] Kept whole: //p' "$work/app.log")
mapfile -t files < <(ls "$folder")
echo "recorded: ${files[*]}"
[ "${#files[@]}" -eq "${#written[@]}" ] || fail "${#written[@]} songs written, ${#files[@]} files in $folder"
# Marked while written: what a killed app would leave.
for name in "${written[@]}"; do
  [[ $name =~ \ \(partial\)(\ \([0-9]+\))?\.mp3$ ]] || fail "a song is written without the partial mark: $name"
done
# The first song and the one cut by the stop keep the names they were written under.
[ "${#partial[@]}" -eq 2 ] && [ "${partial[0]}" = "${written[0]}" ] && [ "${partial[1]}" = "${written[-1]}" ] \
  || fail "the first and last songs are not the ones kept as partial: ${partial[*]}"
[ "${#whole[@]}" -eq $((${#written[@]} - 2)) ] || fail "${#whole[@]} songs kept whole of ${#written[@]}"
for name in "${partial[@]}" "${whole[@]}"; do
  [ -f "$folder/$name" ] || fail "$name is missing"
done
for name in "${whole[@]}"; do
  [[ $name != *"(partial)"* ]] || fail "a whole song is marked partial: $name"
done
for file in "$folder"/*; do
  [ "$(head -c 3 "$file")" = "ID3" ] || fail "$file has no ID3 tag first"
  mpv --no-config --really-quiet --ao=null --vo=null --length=1 "$file" >/dev/null 2>&1 || fail "mpv cannot play $file"
done
echo "PASS: Ctrl+R recorded ${#files[@]} songs, one file each, named from the stream's titles"

kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
rm -rf "$folder"
: >"$work/app.log"
sandbox_play_on_start 1006 # the development server's HLS station
sandbox_launch "$app"
waitlog 'Playback started successfully' 150 || fail "the HLS station did not play"
sandbox_focus
key ctrl+r
waitlog '\[StreamRecorder\] Writing ' 200 || fail "Ctrl+R did not record the HLS station"
current=$(sed -n 's/.*\[StreamRecorder\] Writing //p' "$work/app.log" | tail -1)
for _ in $(seq 300); do
  [ "$(stat -c %s "$folder/$current" 2>/dev/null || echo 0)" -ge 16384 ] && break
  sleep 0.1
done
sandbox_focus
key ctrl+r
waitlog '\[StreamRecorder\] Recording stopped' 100 || fail "Ctrl+R did not stop the HLS recording"
mapfile -t files < <(ls "$folder")
[ "${#files[@]}" -eq 1 ] && [[ ${files[0]} == *" (partial).aac" ]] || fail "the HLS recording is not one AAC file: ${files[*]}"
[ "$(head -c 2 "$folder/${files[0]}" | od -An -tx1 | tr -d ' ')" = fff1 ] || fail "the HLS recording does not begin with an AAC frame"
mpv --no-config --really-quiet --ao=null --vo=null --length=1 "$folder/${files[0]}" >/dev/null 2>&1 || fail "mpv cannot play the HLS recording"
echo "PASS: an HLS station recorded into ${files[0]}"

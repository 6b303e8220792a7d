#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer. The layers,
# lowest first; a folder may include its own files and those of lower folders.
set -euo pipefail
src="${1:?usage: check_layers.sh SRC_DIR}"
layers=(core catalogue desktop localstate playback recording browsing ui app)

rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

bad=0
for dir in "${layers[@]}"; do
  [ -d "$src/$dir" ] || continue
  own=$(rank "$dir")
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$text")
    theirs=$(rank "$target")
    if [ "$theirs" -gt "$own" ]; then
      echo "$file:$line: $dir includes the higher layer $target: $text"
      bad=1
    fi
  done < <(grep -rnE '^#include "[a-z]+/' "$src/$dir" --include='*.h' --include='*.cpp' || true)
done
[ "$bad" -eq 0 ] && echo "layers: every include points down"
exit "$bad"

# Our changes to mpv (sourced, not run): scripts/patches/mpv/*.patch, each
# telling what it changes and why, applied in name order to Debian's source
# of mpv before it is built, for Linux and for Windows alike.

mpv_patch_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../patches/mpv" && pwd)"

# How mpv is built, beyond its patches: bumped when the build's options
# change (2: LGPL, -Dgpl=false), so that every libmpv is built again.
mpv_recipe=2

# mpv_sum : a checksum of the patches and the recipe; our libmpv carries it
# in its version ("0.35.1+tavuro.<sum>"), which is how the app knows it.
mpv_sum() {
  { cat "$mpv_patch_dir"/*.patch; echo "recipe $mpv_recipe"; } | sha256sum | cut -c1-12
}

# component_stamp COMPONENT [VERSION] : the name of the stamp a finished
# component leaves: its name and the source version it was built from (so
# that a newer source on the mirror, a security release among them, builds
# it again); libmpv's names its patches and recipe too.
component_stamp() {
  local name=$1${2:+-$2}
  if [ "$1" = mpv ]; then echo "$name-$(mpv_sum)"; else echo "$name"; fi
}

# mpv_patched_source SOURCE FOLDER : makes FOLDER afresh, a copy of SOURCE
# with the patches applied, and prints it.
mpv_patched_source() {
  local src=$1 dest=$2 p
  rm -rf "$dest" && cp -a "$src" "$dest"
  for p in "$mpv_patch_dir"/*.patch; do
    if ! patch -d "$dest" -p1 --batch --forward --quiet < "$p" >&2; then
      echo "$(basename "$p") does not apply to $(basename "$src")" >&2
      return 1
    fi
  done
  echo "$(head -n1 "$dest/VERSION")+tavuro.$(mpv_sum)" > "$dest/VERSION"
  echo "$dest"
}

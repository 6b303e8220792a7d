# Our changes to mpv (sourced, not run): scripts/patches/mpv/*.patch, each
# telling what it changes and why, applied in name order to Debian's source
# of mpv before it is built, for Linux and for Windows alike.

mpv_patch_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../patches/mpv" && pwd)"

# mpv_stamp : the name of the stamp a finished libmpv leaves; it holds a
# checksum of the patches, so that a patch added or changed builds it again.
mpv_stamp() {
  echo "mpv-$(cat "$mpv_patch_dir"/*.patch | sha256sum | cut -c1-12)"
}

# component_stamp COMPONENT : the stamp name of any component of a build
# script; libmpv's is mpv_stamp, the others' their own name.
component_stamp() {
  if [ "$1" = mpv ]; then mpv_stamp; else echo "$1"; fi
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
  echo "$dest"
}

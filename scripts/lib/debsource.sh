# Shared by the scripts that build libraries from Debian's source packages
# (sourced, not run): the packages of this machine they need, and Debian's
# source packages fetched through apt state of their own.

mirror=http://deb.debian.org/debian

say() { printf '[%s %s] %s\n' "${say_tag:-build}" "$(date +%H:%M:%S)" "$*"; }

# ensure_packages PACKAGE... : installs what is missing, as scripts/setup does.
ensure_packages() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  say "installing: ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "$@"
}

# The machine's sources list is left alone: a private list names the deb-src
# entries of Debian 12 and 13, with lists and cache folders of its own.
apt_dir="${XDG_CACHE_HOME:-$HOME/.cache}/tavuro-sources/apt"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=root")

# The lists are read again once a day, so that a security release of a
# source package reaches the next build.
source_lists() {
  [ -n "$(find "$apt_dir/updated" -mmin -1440 2>/dev/null)" ] && return 0
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  cat > "$apt_dir/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror trixie main
LIST
  say "reading the source package lists of Debian 12 and 13"
  apt-get "${apt_opts[@]}" update -qq
  touch "$apt_dir/updated"
}

# source_version PACKAGE RELEASE : the version of PACKAGE's source in
# Debian's RELEASE as the mirror has it now.
source_version() {
  local package=$1 release=$2 name
  source_lists >&2
  name=$(apt-get "${apt_opts[@]}" source --print-uris -qq "$package/$release" | awk '{print $2}' | grep '\.dsc$' | head -n1)
  [ -n "$name" ] || { say "no source of $package in $release" >&2; return 1; }
  name=${name#"${package}"_}
  echo "${name%.dsc}"
}

# source_of PACKAGE RELEASE FOLDER : prints the unpacked source (Debian's
# patches applied) of PACKAGE from Debian's RELEASE, fetched into FOLDER once
# for each version the mirror has had.
# Where the mirror lacks some of the source package's files, the upstream
# tarball is taken alone, checked against the release's signed source index,
# with Debian's patches when their tarball is there too.
source_of() {
  local package=$1 release=$2 version
  version=$(source_version "$package" "$release") || return 1
  local dir="$3/$1-$2-$version"
  if [ ! -e "$dir/.unpacked" ]; then
    source_lists >&2
    rm -rf "$dir" && mkdir -p "$dir"
    say "fetching the source of $package from Debian's $release" >&2
    if ! (cd "$dir" && apt-get "${apt_opts[@]}" source -qq "$package/$release" >&2); then
      rm -rf "${dir:?}"/* && upstream_source "$package" "$release" "$dir" >&2
    fi
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# upstream_source PACKAGE RELEASE FOLDER : the source package's tarballs,
# each fetched on its own and checked against the sha256 sum of the release's
# source index (which apt checked against the signed Release file); unpacked
# into FOLDER/PACKAGE-VERSION.
upstream_source() {
  local package=$1 release=$2 dir=$3 url name size sum orig="" patches="" version=""
  while read -r url name size sum; do
    url=${url//\'/}; sum=${sum#SHA256:}
    case "$name" in
      *.dsc) version=${name#"${package}"_}; version=${version%.dsc}; continue ;;
      *.orig.tar.*) ;;
      *.debian.tar.*) ;;
      *) continue ;;
    esac
    if ! curl -fsS -o "$dir/$name" "$url"; then
      case "$name" in *.orig.tar.*) say "the mirror has no $name"; return 1 ;; esac
      continue
    fi
    echo "$sum  $dir/$name" | sha256sum -c --quiet - || { say "$name does not match the signed index"; return 1; }
    case "$name" in *.orig.tar.*) orig=$name ;; *) patches=$name ;; esac
  done < <(apt-get "${apt_opts[@]}" source --print-uris -qq "$package/$release")
  [ -n "$orig" ] && [ -n "$version" ] || { say "no source of $package in $release"; return 1; }
  local upstream=${version%-*}; upstream=${upstream#*:}
  local tree="$dir/$package-$upstream"
  mkdir -p "$tree" && tar -xf "$dir/$orig" -C "$tree" --strip-components=1
  if [ -n "$patches" ]; then
    tar -xf "$dir/$patches" -C "$tree"
    if [ -e "$tree/debian/patches/series" ]; then
      local patch
      while read -r patch _; do
        case "$patch" in ''|'#'*) continue ;; esac
        patch -d "$tree" -p1 -s < "$tree/debian/patches/$patch"
      done < "$tree/debian/patches/series"
    fi
  else
    say "Debian's patches to $package are not on the mirror: the upstream source as it is"
  fi
}

# unpacked_deb PACKAGE RELEASE FOLDER : prints the folder holding the files of
# Debian's binary PACKAGE from RELEASE (checked by apt against the release's
# signed lists), fetched and unpacked once.
unpacked_deb() {
  local package=$1 release=$2 dir="$3/$1-$2-deb"
  local lists="$apt_dir/binary-$release"
  if [ ! -e "$dir/.unpacked" ]; then
    local opts=(-o "Dir::Etc::SourceList=$lists/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
                -o "Dir::State::Lists=$lists/lists" -o "Dir::State::Status=/dev/null"
                -o "Dir::Cache=$lists/cache" -o "APT::Sandbox::User=root")
    mkdir -p "$lists/lists/partial" "$lists/cache/archives/partial"
    echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $release main" \
      > "$lists/sources.list"
    say "fetching $package from Debian's $release" >&2
    apt-get "${opts[@]}" update -qq >&2
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${opts[@]}" download -qq "$package/$release" >&2 \
       && dpkg-deb -x ./*.deb . && rm ./*.deb)
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}


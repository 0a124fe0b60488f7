#!/usr/bin/env bash
# tools/setup/deps.sh
#
# Installs the Debian packages the build and the tests need, only those
# missing (as root or through sudo). run.sh and test.sh source it, which
# installs nothing by itself: they call qx_install_deps, then
# qx_configure_and_build to build the tree.

# The window and keyboard tests run the programs on an X server of their own
# (xvfb, xauth), under a window manager (openbox), read the windows through
# Xlib (libx11-dev) and xprop (x11-utils) and type and click with xdotool;
# without one of these they skip, and nothing guards the keys, focus, owned
# windows and titles.
QX_DEB_PACKAGES=(g++ cmake ninja-build ccache pkg-config python3 libgtest-dev libgmock-dev poppler-utils
  libcairo2-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  libsdl2-dev libx11-dev xvfb xauth openbox xdotool x11-utils dosfstools)

qx_install_deps() {
  local missing=()
  for p in "${QX_DEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

# qx_configure_and_build <build folder> [target...]: configures the folder
# once and builds the targets (without any: everything).
qx_configure_and_build() {
  local dir=$1
  shift
  # ccache keys on paths relative to the checkout, so a fresh clone in another
  # folder reuses what an earlier build compiled.
  export CCACHE_BASEDIR="$PWD"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}

# Run as a command rather than sourced: installs what is missing.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    -h | --help)
      sed -n '2,/^\([^#]\|$\)/s/^#\( \|$\)//p' "$0"
      exit 0
      ;;
    -*)
      echo "deps.sh: unknown option $1" >&2
      exit 2
      ;;
    ?*)
      echo "deps.sh: unexpected argument $1" >&2
      exit 2
      ;;
  esac
  qx_install_deps
fi

#!/usr/bin/env bash
# ./test.sh
#
# Builds the whole suite into build/ and runs every test. Installs the
# Debian packages that are missing first (as root or through sudo). It takes
# no arguments; `cd build && ctest -R <regex>` runs some of the tests once
# the suite is built.
set -euo pipefail
cd "$(dirname "$0")"
usage() { sed -n '2,/^\([^#]\|$\)/s/^#\( \|$\)//p' "$0"; }
case "${1:-}" in
  -h | --help)
    usage
    exit 0
    ;;
  -*)
    echo "test.sh: unknown option $1" >&2
    usage >&2
    exit 2
    ;;
  ?*)
    echo "test.sh: unexpected argument $1" >&2
    usage >&2
    exit 2
    ;;
esac
source ./tools/setup/deps.sh
qx_install_deps
qx_configure_and_build build
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300

#!/usr/bin/env bash
# Builds the whole suite and runs every test. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"
source ./tools/setup/deps.sh
qx_install_deps
qx_configure_and_build build
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300

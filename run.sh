#!/usr/bin/env bash
# Builds the main program with the libraries it loads and the sample files
# of its installation, and starts it. Installs what is missing first. The
# tests and the other tools are built by ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
source ./tools/setup/deps.sh
qx_install_deps
qx_configure_and_build build qx_main_program
exec build/bin/ZodovMDI "$@"

#!/usr/bin/env bash
# Builds the suite and starts the main program. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"
source ./tools/setup/deps.sh
qx_install_deps
qx_configure_and_build build
if [ -x build/bin/ZodovMDI ]; then
  exec build/bin/ZodovMDI "$@"
fi
echo "The main program is not built yet. Built so far:"
ls build/bin

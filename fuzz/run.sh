#!/bin/sh
# Runs one libFuzzer target of a build made with -DQX_BUILD_FUZZ=ON and clang:
#   fuzz/run.sh <target> [seconds] [build folder]   (defaults: 60, build-fuzz)
# The corpus grows in <build>/fuzz/corpus/<target>, starting from the seeds
# in fuzz/seeds/<target>; crash, leak and timeout inputs land in
# <build>/fuzz/artifacts.
set -eu
target=${1:?usage: fuzz/run.sh <target> [seconds] [build folder]}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${3:-$root/build-fuzz}
corpus=$build/fuzz/corpus/$target
mkdir -p "$corpus"
exec "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "$root/fuzz/seeds/$target"

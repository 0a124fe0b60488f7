#!/bin/sh
# Builds and runs the libFuzzer targets (README.md here):
#   fuzz/run.sh build [build folder]
#       configures the fuzz build (clang, -DQX_BUILD_FUZZ=ON) when the folder
#       has none, and builds every target;
#   fuzz/run.sh all [seconds] [build folder]
#       builds every target, then runs each for the given time (60 by
#       default), QX_FUZZ_JOBS of them at once (1), and prints a table of
#       executions, inputs per second, coverage and findings per target;
#   fuzz/run.sh <target> [seconds] [build folder]
#       runs one target of a build made before.
# The build folder is build-fuzz by default; QX_FUZZ_BUILD_JOBS is the build's
# parallelism (3). An input that runs longer than QX_FUZZ_TIMEOUT seconds (30)
# is saved as a timeout. A target's corpus grows in <build>/fuzz/corpus/<target>,
# starting from the seeds in fuzz/seeds/<target>; its output goes to
# <build>/fuzz/logs/<target>.log; crash, leak and timeout inputs land in
# <build>/fuzz/artifacts, named after the target.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
usage() { sed -n '2,/^\([^#]\|$\)/s/^#\( \|$\)//p' "$0"; }
refuse() {
  echo "fuzz/run.sh: $1" >&2
  usage >&2
  exit 2
}
for arg in "$@"; do
  case $arg in
    -h | --help)
      usage
      exit 0
      ;;
    -*) refuse "unknown option $arg" ;;
  esac
done
[ $# -ge 1 ] || refuse "build, all or a target is needed"
what=$1
case $what in
  build) [ $# -le 2 ] || refuse "unexpected argument $3" ;;
  *)
    [ $# -le 3 ] || refuse "unexpected argument $4"
    case ${2:-60} in
      '' | *[!0-9]*) refuse "the seconds must be a whole number, not ${2:-}" ;;
    esac
    if [ "$what" != all ] && [ ! -d "$root/fuzz/seeds/$what" ]; then
      refuse "no fuzz target $what (the targets: $(cd "$root/fuzz/seeds" && ls -d *_fuzz | tr '\n' ' '))"
    fi
    ;;
esac

configure_and_build() {
  build=$1
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQX_BUILD_FUZZ=ON -DQX_BUILD_TESTS=OFF -DQX_PRECOMPILED_HEADERS=ON \
      -DQX_OPT_FLAGS="-O1 -gline-tables-only"
  fi
  cmake --build "$build" -j "${QX_FUZZ_BUILD_JOBS:-3}" --target fuzz_targets
}

# run_target <target> <seconds> <build folder>: one campaign, its output in
# the target's log.
run_target() {
  target=$1 seconds=$2 build=$3
  corpus=$build/fuzz/corpus/$target
  mkdir -p "$corpus" "$build/fuzz/logs" "$build/fuzz/registry/$target"
  # The programs' registry and home of their own, out of the user's.
  HOME=$build/fuzz/registry/$target QX_REGISTRY_DIR=$build/fuzz/registry/$target \
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout="${QX_FUZZ_TIMEOUT:-30}" -print_final_stats=1 "$corpus" "$root/fuzz/seeds/$target" \
    >"$build/fuzz/logs/$target.log" 2>&1 || true
}

# report <build folder> <targets...>: executions, inputs per second,
# coverage and the inputs saved as findings, per target.
report() {
  build=$1
  shift
  printf '%-24s %12s %8s %8s %9s\n' target execs exec/s cov findings
  for target in "$@"; do
    log=$build/fuzz/logs/$target.log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    findings=$(find "$build/fuzz/artifacts" -name "$target-*" 2>/dev/null | wc -l)
    printf '%-24s %12s %8s %8s %9s\n' "$target" "${execs:--}" "${rate:--}" "${cov:--}" "$findings"
  done
}

case "$what" in
  build)
    configure_and_build "${2:-$root/build-fuzz}"
    ;;
  all)
    seconds=${2:-60}
    build=${3:-$root/build-fuzz}
    configure_and_build "$build"
    targets=$(cd "$root/fuzz/seeds" && ls -d *_fuzz)
    jobs=${QX_FUZZ_JOBS:-1}
    running=0
    for target in $targets; do
      if [ ! -x "$build/fuzz/$target" ]; then
        echo "$target: not built" >&2
        continue
      fi
      run_target "$target" "$seconds" "$build" &
      running=$((running + 1))
      if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
      fi
    done
    wait
    # shellcheck disable=SC2086
    report "$build" $targets
    ;;
  *)
    seconds=${2:-60}
    build=${3:-$root/build-fuzz}
    if [ ! -x "$build/fuzz/$what" ]; then
      echo "fuzz/run.sh: $build/fuzz/$what is not built; fuzz/run.sh build makes it" >&2
      exit 1
    fi
    corpus=$build/fuzz/corpus/$what
    mkdir -p "$corpus"
    exec "$build/fuzz/$what" -max_total_time="$seconds" -timeout="${QX_FUZZ_TIMEOUT:-30}" -print_final_stats=1 "$corpus" "$root/fuzz/seeds/$what"
    ;;
esac

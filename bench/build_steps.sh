#!/usr/bin/env bash
# bench/build_steps.sh [--cold]: the build of ./run.sh from a fresh clone of
# the committed tree beside the rest of ./test.sh's build, in one run: the
# steps of each (ninja's commands for a fresh build folder) and the time
# each takes, the configuration included, on every core of the machine.
# With --cold the compiler cache is left out (a first build on a fresh
# machine); without it, the cache serves what an earlier build compiled.
set -euo pipefail
usage() { sed -n '2,/^\([^#]\|$\)/s/^#\( \|$\)//p' "$0"; }
cold=
for arg in "$@"; do
  case $arg in
    -h | --help)
      usage
      exit 0
      ;;
    --cold) cold=1 ;;
    -*)
      echo "build_steps.sh: unknown option $arg" >&2
      usage >&2
      exit 2
      ;;
    *)
      echo "build_steps.sh: unexpected argument $arg" >&2
      usage >&2
      exit 2
      ;;
  esac
done
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/qx-build-steps-XXXXXX)
trap 'rm -rf "$work"' EXIT
git clone -q "$src" "$work/clone"
cd "$work/clone"
source tools/setup/deps.sh
[ -n "$cold" ] && export CCACHE_DISABLE=1
now() { date +%s.%N; }
cache=on; [ -n "${CCACHE_DISABLE:-}" ] && cache=off
echo "cores: $(nproc), load at start: $(cut -d' ' -f1-3 /proc/loadavg), compiler cache: $cache"
start=$(now)
qx_configure_and_build build qx_main_program >"$work/run.log" 2>&1 || { tail -20 "$work/run.log"; exit 1; }
after_run=$(now)
qx_configure_and_build build >"$work/test.log" 2>&1 || { tail -20 "$work/test.log"; exit 1; }
after_all=$(now)
run_steps=$(ninja -C build -t commands qx_main_program | wc -l)
all_steps=$(ninja -C build -t commands all | wc -l)
awk -v rs="$run_steps" -v as="$all_steps" -v s="$start" -v r="$after_run" -v a="$after_all" 'BEGIN {
  printf "./run.sh build:  %5d steps (%.0f%% of all), %6.0f s\n", rs, 100 * rs / as, r - s
  printf "rest of test.sh: %5d steps, %6.0f s\n", as - rs, a - r
  printf "./test.sh build: %5d steps, %6.0f s (from a fresh clone: the two above)\n", as, a - s
}'
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# tools/check/unity_clashes.sh [folder...]
#
# The library and program sources compile in batches (QX_UNITY_LIBS), and
# which sources share a batch changes whenever a source is added. This
# check compiles each target's sources as one batch, syntax only, in
# build-unity-check/, so that any two sources of a target that would clash
# in some batch clash here: private helpers of one name, macros left
# defined, names one source takes from another. It prints the errors and
# macro redefinitions, for the sources under the folders given (all if
# none), and fails when there is any. About two minutes on 8 cores (the
# result viewer alone is one unit, which one core compiles), several more
# on a busy machine; tools/check/batch_leaks.sh, which the tests run, finds
# the leaks a text shows in a second or two.
set -euo pipefail
cd "$(dirname "$0")/../.."
for arg in "$@"; do
  case $arg in
    -h | --help)
      sed -n '2,/^\([^#]\|$\)/s/^#\( \|$\)//p' "$0"
      exit 0
      ;;
    -*)
      echo "unity_clashes.sh: unknown option $arg" >&2
      sed -n '2s/^# //p' "$0" >&2
      exit 2
      ;;
  esac
done
dir=${QX_UNITY_CHECK_DIR:-build-unity-check}
export CCACHE_DISABLE=1
if [ ! -f "$dir/build.ninja" ]; then
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_UNITY_LIBS=1000000 \
    "-DQX_OPT_FLAGS=-O0 -fsyntax-only" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
fi
# Every batch object of a library or program; the tests batch on their own.
mapfile -t units < <(ninja -C "$dir" -t targets all | grep -oE '^[^:]*/Unity/unity_[0-9]+_cxx\.cxx\.o' |
  grep -vE '_tests\.dir/' | sort -u)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ninja -C "$dir" -k 0 -j "$(nproc)" "${units[@]}" >"$log" 2>&1 || true
# Syntax only writes no object, so ninja would think every batch stale.
root=$PWD/
found=$(grep -E ': (error|warning): .*(error|redefined|ambiguous|conflicting)|: error:' "$log" |
  sed "s#^$root##" | sort -u || true)
if [ $# -gt 0 ]; then
  pattern=$(printf '^%s/|' "$@")
  found=$(grep -E "${pattern%|}" <<<"$found" || true)
fi
if [ -n "$found" ]; then
  echo "$found"
  echo "$(wc -l <<<"$found") clashes in one-batch builds"
  exit 1
fi
echo "no clashes: every target compiles as one batch"

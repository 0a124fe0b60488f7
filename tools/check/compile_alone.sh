#!/usr/bin/env bash
# tools/check/compile_alone.sh [-j N] [build folder] [source...]
#
# The sources compile in batches (QX_UNITY_LIBS, QX_UNITY_TESTS), where a
# source may lean on what a batch-mate included or declared and so build
# only beside it. This check compiles each source alone, syntax only, with
# the flags of its target as the build folder's compile_commands.json gives
# them (build/ unless named; configure it first), N at a time (the cores),
# and prints the sources that do not compile alone with their first errors.
# Without sources named it takes every source of every batch (all about
# 1,900, about 3.5 s of processor time each: some 55 minutes on 2 cores);
# sources named (paths from the top of the checkout) are checked alone.
set -euo pipefail
usage() { sed -n '2,/^\([^#]\|$\)/s/^#\( \|$\)//p' "$0"; }
jobs=$(nproc)
build=
wanted=()
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help)
      usage
      exit 0
      ;;
    -j)
      [ $# -ge 2 ] || { echo "compile_alone.sh: -j takes a number" >&2; exit 2; }
      jobs=$2
      shift
      ;;
    -j*) jobs=${1#-j} ;;
    -*)
      echo "compile_alone.sh: unknown option $1" >&2
      usage >&2
      exit 2
      ;;
    *)
      if [ -z "$build" ] && [ -d "$1" ] && [ ! -f "$1" ]; then build=$1; else wanted+=("$1"); fi
      ;;
  esac
  shift
done
case $jobs in '' | *[!0-9]* | 0)
  echo "compile_alone.sh: -j takes a whole number above 0, not $jobs" >&2
  exit 2
  ;;
esac
cd "$(dirname "$0")/../.."
root=$PWD
build=${build:-build}
commands=$build/compile_commands.json
if [ ! -f "$commands" ]; then
  echo "compile_alone.sh: $commands is missing: configure the build folder first" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One line per source: its target's command (output and input taken out,
# syntax only) and the source. A batch's sources are the #include lines
# of its unity file; a source outside the batches has its own entry.
awk -v root="$root/" '
  /"directory":/ { dir = $0; sub(/.*"directory": *"/, "", dir); sub(/",?$/, "", dir) }
  /"command":/ { cmd = $0; sub(/.*"command": *"/, "", cmd); sub(/",?$/, "", cmd)
    # JSON escapes: \\ is a backslash, \" a quote.
    gsub(/\\\\/, "\001", cmd); gsub(/\\"/, "\"", cmd); gsub(/\001/, "\\", cmd) }
  /"file":/ {
    file = $0; sub(/.*"file": *"/, "", file); sub(/",?$/, "", file)
    sub(/ -o [^ ]+/, "", cmd); sub(/ -c [^ ]+/, "", cmd)
    if (file ~ /\/Unity\/unity_[0-9]+_cxx\.cxx$/) {
      while ((getline line < file) > 0)
        if (line ~ /^#include "/) { sub(/^#include "/, "", line); sub(/"$/, "", line); print dir "\t" cmd "\t" line }
      close(file)
    } else if (file ~ /\.cpp$/) print dir "\t" cmd "\t" file
  }' "$commands" | sort -t$'\t' -k3,3 -u >"$work/all"
if [ ${#wanted[@]} -gt 0 ]; then
  for w in "${wanted[@]}"; do
    grep -F -- "$(realpath -m "$w")" "$work/all" || { echo "compile_alone.sh: $w is no source of $build" >&2; exit 2; }
  done >"$work/list"
else
  cp "$work/all" "$work/list"
fi
mkdir "$work/errors"
export work
# shellcheck disable=SC2016
tr '\n' '\0' <"$work/list" | xargs -0 -r -P "$jobs" -I{} bash -c '
  IFS=$'"'"'\t'"'"' read -r dir cmd src <<<"$1"
  log=$work/errors/$(tr / % <<<"$src")
  cd "$dir" && eval "$cmd -fsyntax-only \"\$src\"" >"$log" 2>&1 && rm -f "$log"
  exit 0' _ {}
failed=$(ls "$work/errors")
count=$(wc -l <"$work/list")
if [ -n "$failed" ]; then
  for log in "$work"/errors/*; do
    echo "== $(basename "$log" | tr % / | sed "s#^$root/##") does not compile alone:"
    grep -m 5 'error' "$log" | sed "s#$root/##g" || head -5 "$log"
  done
  echo "$(wc -l <<<"$failed") of $count sources do not compile alone"
  exit 1
fi
echo "all $count sources compile alone"

#!/usr/bin/env bash
# run_build_steps.sh <build folder>: the steps of a fresh build of what
# ./run.sh builds (the target qx_main_program) against those of the whole
# tree that ./test.sh builds. Fails when run.sh lacks the main program, a
# library the program loads by name or the sample files, when it builds a
# test, benchmark or fuzz program or another tool, or, where the sources
# compile in batches as by default, when it takes more than a third of the
# steps.
set -euo pipefail
usage() { sed -n '2,/^\([^#]\|$\)/s/^#\( \|$\)//p' "$0"; }
case "${1:-}" in
  -h | --help)
    usage
    exit 0
    ;;
  -*)
    echo "run_build_steps.sh: unknown option $1" >&2
    usage >&2
    exit 2
    ;;
esac
if [ $# -ne 1 ]; then
  usage >&2
  exit 2
fi
build=$1
run_steps=$(ninja -C "$build" -t commands qx_main_program | wc -l)
all_steps=$(ninja -C "$build" -t commands all | wc -l)
echo "./run.sh: $run_steps build steps ($((100 * run_steps / all_steps))%); ./test.sh: $all_steps build steps"
status=0
batch=$(sed -n 's/^QX_UNITY_LIBS:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ "${batch:-0}" != 0 ] && [ $((3 * run_steps)) -gt "$all_steps" ]; then
  echo "./run.sh takes more than a third of the build steps"
  status=1
fi
commands=$(ninja -C "$build" -t commands qx_main_program)
outputs=$(grep -o -- '-o [^ ]*' <<<"$commands" | sed 's/^-o //' || true)
for needed in bin/ZodovMDI bin/QXDecode.so bin/QXFilter.so bin/QXCardWDM.so bin/QXSerial.so bin/QXSplash.so \
  bin/QXMeasProt.so bin/HxCtrl.so bin/hcfg.so bin/hcfg_conv.so; do
  if ! grep -qx -- "$needed" <<<"$outputs"; then
    echo "./run.sh does not build $needed"
    status=1
  fi
done
if ! grep -q 'qxsamples' <<<"$commands"; then
  echo "./run.sh does not write the sample files"
  status=1
fi
extra=$(grep -E '^(tests/|bench/|fuzz/)|_tests$|_bench$|_fuzz$|bin/(testersim|Zodov_on_PC|hcfghost|QxDemo)$' \
  <<<"$outputs" || true)
if [ -n "$extra" ]; then
  echo "./run.sh builds programs it does not need:"
  echo "$extra"
  status=1
fi
exit $status

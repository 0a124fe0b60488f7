#!/usr/bin/env bash
# Builds the suite with sanitizers in a folder of its own and runs the tests.
#
#   tools/check/sanitize.sh [address] [ctest arguments...]
#       AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
#       (null, alignment, signed overflow and the rest of -fsanitize=undefined)
#       over the whole suite, in build-asan/. Any report fails its test.
#   tools/check/sanitize.sh thread [ctest arguments...]
#       ThreadSanitizer over the device-link and thread tests, the remote
#       program's link tests and the bell, and the main program's own
#       threads (recording, recovery, the record intake, downloads and the
#       documents' lifecycle), in build-tsan/. Any report fails its test, a
#       lock-order inversion among them.
#
# Extra arguments go to ctest and replace the default selection, e.g.
#   tools/check/sanitize.sh thread -R 'SerialThread|Event'
# CC and CXX choose the compiler (gcc by default); QX_SANITIZE_JOBS the
# parallelism (4). The first build takes about ten minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

usage() {
  sed -n '2,/^\([^#]\|$\)/s/^#\( \|$\)//p' "$0"
}
mode=address
case "${1:-}" in
  address | thread)
    mode=$1
    shift
    ;;
  -h | --help)
    usage
    exit 0
    ;;
esac
# ctest takes options it does not know without a word, so a mistyped one
# would run every test after a long build: only the options ctest lists
# are passed on (a short one may carry its value, -j4).
known=$(ctest --help | grep -oE '^  --?[A-Za-z0-9][-A-Za-z0-9_]*|, --?[A-Za-z0-9][-A-Za-z0-9_]*' |
  sed 's/^[ ,]*//')
for arg in "$@"; do
  case $arg in
    --*) name=${arg%%=*} ;;
    -*) name=$(grep -E '^-[A-Z]' <<<"$known" | awk -v a="$arg" 'index(a, $0) == 1 { print length($0), $0 }' |
      sort -rn | head -1 | cut -d' ' -f2) ;;
    *) continue ;;
  esac
  if [ -z "$name" ] || ! grep -qxF -- "$name" <<<"$known"; then
    echo "sanitize.sh: unknown option $arg (neither address, thread nor an option of ctest)" >&2
    usage >&2
    exit 2
  fi
done
jobs=${QX_SANITIZE_JOBS:-4}
export CC=${CC:-gcc} CXX=${CXX:-g++}

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

if [ "$mode" = address ]; then
  dir=build-asan
  flags="-fsanitize=address,undefined -fno-sanitize-recover=all"
else
  dir=build-tsan
  flags="-fsanitize=thread"
fi
flags="$flags -fno-omit-frame-pointer -O1 -g"

# Suppressions for objects the layer makes once per process and never frees.
export LSAN_OPTIONS="suppressions=$root/tools/check/lsan.supp:print_suppressions=0"
# Initialisation-order checking stays off: the runtime keeps the dynamically
# initialised globals of a library after FreeLibrary unmaps it, and at exit
# poisons their redzones again over whatever library was mapped there since,
# so that library's own static destructors are reported as overflows of its
# own globals. The programs load and free libraries by name all the time.
# The runtime's __tls_get_addr interceptor (GCC up to 13, LLVM up to 16)
# takes some dynamic TLS blocks of glibc 2.25 and later for an old layout
# and hands the leak checker a range that is not mapped, so the checker's
# tracer dies at exit in programs that load libraries with thread-local
# data (the hosted editor): those blocks are left out of the scan.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
    -DCMAKE_C_FLAGS_SANITIZE="$flags" -DCMAKE_CXX_FLAGS_SANITIZE="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="${flags%% *}" -DCMAKE_SHARED_LINKER_FLAGS="${flags%% *}"
fi
# Test discovery runs each test program at build time; leaks are looked for
# when the tests run.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" cmake --build "$dir" -j "$jobs"

cd "$dir"
if [ $# -gt 0 ]; then
  selection=("$@")
elif [ "$mode" = thread ]; then
  # Every test of the device links and of the tester simulator that drives
  # them, and the layer's threads, waits, timers and ports.
  suites=$(for program in qxserial_tests cardlink_tests testersim_tests; do
    tests/$program --gtest_list_tests | grep -E '^[^ ].*\.$' | tr -d '.'
  done)
  suites+=" CTimer CPollTrread CardDriver CardSimFile ComMap ComPort Events Mutexes Semaphores Waits"
  suites+=" NamedObjects CriticalSections Interlocked Threads MfcSync MfcThread"
  # The terminal log takes texts from a link thread while its window refreshes.
  suites+=" TermLogTest"
  # The remote program answers the link's records from the link's threads;
  # the bell rings on a thread of its own.
  suites+=" RemoteLinkTest TesterGone SdlBell"
  # The main program: recordings and their files, recovery, the record
  # intake with the device links and the transfer library, result
  # downloads, and the documents' lifecycle.
  suites+=" RecordingFiles RecordingFoldersFileTest RecordingFoldersTest RecordingFolderTest SerialTraceTest"
  suites+=" HeldRecordsTest HeldFromTesterTest LostFileTest LostRecordingTest StartElsewhereTest FullDiskTest"
  suites+=" RecoveryTest StoreStateTest ForeignHolders"
  suites+=" IntakeTest IntakeLockOrderTest DeviceCtrl TesterLostTest ConfigTransferTest"
  suites+=" MpListTest SeriesCutShortTest CutDownloadTest LateDownloadTest MpListSimProgramTest MpListWire"
  suites+=" DownloadToAPausedTesterTest ChangeOnAPausedTesterTest LifecycleTest"
  # Parameterised suites carry their instantiation's name before a slash.
  selection=(-R "^([A-Za-z0-9_]+/)?($(echo $suites | tr ' ' '|'))\\.|^WinApp\\.UserInterfaceThreads")
else
  selection=()
fi
ctest --output-on-failure -j "$jobs" --timeout 600 "${selection[@]}"

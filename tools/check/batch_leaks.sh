#!/usr/bin/env bash
# tools/check/batch_leaks.sh
#
# The library and program sources compile in batches (QX_UNITY_LIBS), where
# what one source leaves in force reaches the sources after it: a source
# then compiles only beside its batch-mates, or clashes with them. This
# check finds, in well under a second, the two kinds of leak that a text
# shows: a using-directive at file or namespace scope (a line that begins
# "using namespace") in a source or header, and a macro that a source
# defines and does not #undef. Test sources are left out: the tests keep
# their helpers in namespaces named after the file. It prints each leak and
# fails when there is any. tools/check/unity_clashes.sh compiles every
# target as one batch and so finds clashes of any kind, at the cost of a
# compilation.
set -euo pipefail
case "${1:-}" in
  -h | --help)
    sed -n '2,13s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
  -*)
    echo "batch_leaks.sh: unknown option $1" >&2
    sed -n '2s/^# //p' "$0" >&2
    exit 2
    ;;
  "") ;;
  *)
    echo "batch_leaks.sh: unexpected argument $1" >&2
    sed -n '2s/^# //p' "$0" >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/../.."
# Every source of the checkout but the tests' and the build folders'.
sources() {
  local names=()
  for pattern in "$@"; do names+=(-o -name "$pattern"); done
  find . \( -path './build*' -o -path '*/.*' -o -name tests \) -prune -false -o -type f \( "${names[@]:1}" \) -print |
    sed 's#^\./##' | grep -vE '_test\.cpp$' | sort || true
}
leaks=$(
  sources '*.cpp' '*.h' | xargs -r grep -nE '^using namespace ' /dev/null || true
  # One pass over every source: the macros each defines, less those it undefines.
  sources '*.cpp' | xargs -r awk '
    function flush(   m) {
      for (m in defined)
        if (!(m in undefined)) print file ": #define " m " is not undefined at its end"
      delete defined
      delete undefined
    }
    FNR == 1 { flush(); file = FILENAME }
    /^[ \t]*#[ \t]*define[ \t]/ { sub(/^[ \t]*#[ \t]*define[ \t]+/, ""); sub(/[^A-Za-z0-9_].*/, ""); defined[$0] = 1 }
    /^[ \t]*#[ \t]*undef[ \t]/ { sub(/^[ \t]*#[ \t]*undef[ \t]+/, ""); sub(/[^A-Za-z0-9_].*/, ""); undefined[$0] = 1 }
    END { flush() }' | sort
)
if [ -n "$leaks" ]; then
  echo "$leaks"
  echo "$(wc -l <<<"$leaks") leaks into batch-mates"
  exit 1
fi
echo "no using-directive at file scope and no macro left defined in a batched source"

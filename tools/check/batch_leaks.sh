#!/usr/bin/env bash
# tools/check/batch_leaks.sh
#
# The library and program sources compile in batches (QX_UNITY_LIBS), where
# what one source leaves in force reaches the sources after it: a source
# then compiles only beside its batch-mates, or clashes with them. This
# check finds, in a second or two, the leaks a text shows: a using-directive
# ("using namespace"), a using-declaration ("using qx::FromUtf8;") or a
# namespace alias ("namespace fs = std::filesystem;") that stands at file
# or namespace scope, however indented, in a source (a using-directive in
# a header as well), and a macro that a source defines and does not
# #undef. Inside a function or class they leak nothing. Test sources are
# left out: the tests keep their helpers in namespaces named after the
# file. It prints each leak and fails when there is any. A source that
# needs a header only a batch-mate includes shows no text of it:
# tools/check/compile_alone.sh compiles each source alone and finds those;
# tools/check/unity_clashes.sh compiles every target as one batch and so
# finds clashes of any kind, each at the cost of a compilation.
set -euo pipefail
case "${1:-}" in
  -h | --help)
    sed -n '2,/^\([^#]\|$\)/s/^#\( \|$\)//p' "$0"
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
# The using-directives, using-declarations and namespace aliases at file or
# namespace scope (every brace around them a namespace's or an extern "C"
# block's), strings and comments left out; headers: the directives only.
scope_awk='
  function strip(line) {
    gsub(/\\./, "", line)
    gsub(/"[^"]*"/, "\"\"", line)
    gsub(/\047[^\047]*\047/, "\047\047", line)
    if (incomment) {
      if (!index(line, "*/")) return ""
      sub(/^.*\*\//, "", line)
      incomment = 0
    }
    gsub(/\/\*([^*]|\*[^\/])*\*\//, "", line)
    if (index(line, "/*")) { sub(/\/\*.*$/, "", line); incomment = 1 }
    sub(/\/\/.*$/, "", line)
    return line
  }
  FNR == 1 { depth = 0; incomment = 0; pending = ""; header = FILENAME ~ /\.h$/ }
  /^[ \t]*#/ { next }
  {
    line = strip($0)
    n = length(line)
    for (i = 1; i <= n; i++) {
      c = substr(line, i, 1)
      if (c == "{") {
        depth++
        ns[depth] = pending ~ /(^|[^A-Za-z0-9_])namespace([ \t]+[A-Za-z0-9_:]+)?[ \t]*$/ || pending ~ /extern[ \t]*""[ \t]*$/
        pending = ""
      } else if (c == "}") {
        if (depth > 0) depth--
        pending = ""
      } else if (c == ";") {
        stmt = pending
        pending = ""
        at = 1
        for (d = 1; d <= depth; d++) if (!ns[d]) at = 0
        if (!at) continue
        gsub(/^[ \t]+|[ \t]+$/, "", stmt)
        gsub(/[ \t]+/, " ", stmt)
        if (stmt ~ /^using namespace /) print FILENAME ":" FNR ": " stmt ";"
        else if (header) continue
        else if (stmt ~ /^using [^=]*$/ && stmt !~ /^using enum /) print FILENAME ":" FNR ": " stmt ";"
        else if (stmt ~ /^namespace [A-Za-z0-9_]+ ?=/) print FILENAME ":" FNR ": " stmt ";"
      } else pending = pending c
    }
    pending = pending " "
  }'
leaks=$(
  sources '*.cpp' '*.h' | xargs -r awk "$scope_awk"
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
echo "no using-directive, using-declaration or namespace alias at file scope and no macro left defined in a batched source"

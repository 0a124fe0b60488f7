#!/usr/bin/env bash
# ./run.sh [argument...]
#
# Builds the main program ZodovMDI with the libraries it loads and the
# sample files of its installation into build/, and starts it with the
# arguments given. Installs the Debian packages that are missing first (as
# root or through sudo). The tests and the other tools are built by
# ./test.sh. An option the program does not know is refused before
# anything is built.
set -euo pipefail
cd "$(dirname "$0")"
usage() {
  sed -n '2,/^\([^#]\|$\)/s/^#\( \|$\)//p' "$0"
  echo
  echo "The arguments are the program's:"
  cat main/usage.txt
}
# The program's options, as its usage lists them: lower case, without dashes.
known=$(sed -n 's/^  \(-[^ ].*\)/\1/p' main/usage.txt | sed 's/  .*//' | tr ',' '\n' |
  sed 's/^ *-*//; s/[ :=].*//' | tr 'A-Z' 'a-z')
for arg in "$@"; do
  case $arg in
    -h | --help)
      usage
      exit 0
      ;;
  esac
done
for arg in "$@"; do
  case $arg in
    -*)
      [ -e "$arg" ] && continue
      name=$(sed 's/^-*//; s/[:=].*//' <<<"$arg" | tr 'A-Z' 'a-z')
      if [ -z "$name" ] || ! grep -qxF -- "$name" <<<"$known"; then
        echo "run.sh: unknown option $arg (./run.sh --help lists the options)" >&2
        exit 2
      fi
      ;;
  esac
done
source ./tools/setup/deps.sh
qx_install_deps
qx_configure_and_build build qx_main_program
exec build/bin/ZodovMDI "$@"

#!/usr/bin/env bash
# Sets everything up and runs the command-line tool against the bank data
# built into the data package.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DVEL_BUILD_TESTS=OFF -DVEL_BUILD_BENCHMARKS=OFF >/dev/null
tool="$root/build/tools/velcheck/velcheck"
run() {
  echo "\$ velcheck $*"
  "$tool" "$@" || true
  echo
}
run version
run check 10020030 1234567
run check 10020030 1234568
run bank 10020030
run iban 10020030 1234567
run search Sparkasse
printf '37040044;532013000\n10020030;1234567\n1002003x;1\n' > "$root/build/quickstart-bulk.txt"
run bulk "$root/build/quickstart-bulk.txt"

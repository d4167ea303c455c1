#!/usr/bin/env bash
# Sets everything up and runs the command-line tool against the bank data
# built into the data package.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
# A build directory of its own: configured without tests, it must not take
# the place of build/, where scripts/test.sh and "(cd build && ctest)" expect
# a build with tests.
build="$root/build-quickstart"
"$root/scripts/build.sh" "$build" -DVEL_BUILD_TESTS=OFF -DVEL_BUILD_BENCHMARKS=OFF >/dev/null
tool="$build/tools/velcheck/velcheck"
# Exit status 1 means "invalid", which some examples are meant to show;
# status 2 (usage or data error) stops the demonstration.
run() {
  echo "\$ velcheck $*"
  local status=0
  "$tool" "$@" || status=$?
  if [ "$status" -ge 2 ]; then
    echo "velcheck failed with status $status" >&2
    exit "$status"
  fi
  echo
}
run version
run check 37040044 532013000
run check 10060198 1234567890
run bank 37040044
run iban --rules --paper 37040044 532013000
run testiban DE89 3704 0044 0532 0130 00
run search commerzbank köln
run sepa bic COBADEFFXXX
run sepa duedate
printf '37040044;532013000\n10060198;1234567892\n1002003x;1\n' > "$build/quickstart-bulk.txt"
run bulk "$build/quickstart-bulk.txt"
echo "The tool is $tool."
echo "To call it as velcheck: export PATH=\"$build/tools/velcheck:\$PATH\""
echo "(or install it: cmake --install \"$build\" --prefix ~/.local)"

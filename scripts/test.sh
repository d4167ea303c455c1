#!/usr/bin/env bash
# Sets everything up and runs all tests: a normal build, a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, a build with
# ThreadSanitizer, and a short run of every libFuzzer target under the
# sanitizers. Any failure or sanitizer finding fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
fuzz_seconds="${VEL_FUZZ_SECONDS:-15}"

"$root/scripts/install-deps.sh"

echo "== normal build"
"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")

# The sanitizer build trusts the test keys (both signatures), so the update tests run the whole
# cycle (download, verified unpack, activate) on packages signed with it; the
# normal build keeps the project's key and shows that such packages are
# refused there.
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build (trusting the test key)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$root/scripts/build.sh" "$root/build-asan" -DVEL_SANITIZE=ON -DVEL_BUILD_BENCHMARKS=OFF \
  -DVEL_PACKAGE_PUBLIC_KEY="$root/keys/test/package_test_public.key" \
  -DVEL_PACKAGE_ED25519_PUBLIC_KEY="$root/keys/test/package_ed25519_test_public.key"
(cd "$root/build-asan" && ctest --output-on-failure -j"$jobs")

# ThreadSanitizer: the hot reload, the update of a running program and the
# threaded tests once more, with every data race a failure. Some kernels
# place memory where this sanitizer's runtime does not expect it; the tests
# then run without address-space randomisation, and the stage is skipped
# (loudly) only when even that is not possible.
echo "== ThreadSanitizer build"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$root/scripts/build.sh" "$root/build-tsan" -DVEL_SANITIZE_THREAD=ON -DVEL_BUILD_BENCHMARKS=OFF \
  -DVEL_PACKAGE_PUBLIC_KEY="$root/keys/test/package_test_public.key" \
  -DVEL_PACKAGE_ED25519_PUBLIC_KEY="$root/keys/test/package_ed25519_test_public.key"
probe="$root/build-tsan/base/base_test"
if "$probe" --gtest_list_tests >/dev/null 2>&1; then
  (cd "$root/build-tsan" && ctest --output-on-failure -j"$jobs")
elif setarch "$(uname -m)" -R "$probe" --gtest_list_tests >/dev/null 2>&1; then
  echo "ThreadSanitizer needs address-space randomisation off here: running under setarch -R"
  (cd "$root/build-tsan" && setarch "$(uname -m)" -R ctest --output-on-failure -j"$jobs")
else
  echo "WARNING: ThreadSanitizer programs cannot start on this kernel; ThreadSanitizer stage skipped"
fi
unset TSAN_OPTIONS

echo "== fuzzers (${fuzz_seconds}s each)"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEL_SANITIZE=ON -DVEL_BUILD_FUZZERS=ON \
  -DVEL_WERROR=OFF -DVEL_BUILD_TESTS=OFF -DVEL_BUILD_BENCHMARKS=OFF >/dev/null
targets=$(xargs -n1 basename < "$root/build-fuzz/fuzzers.txt" | tr '\n' ' ')
if [ -n "$targets" ]; then
  cmake --build "$root/build-fuzz" -j"$jobs" --target $targets >/dev/null
fi
while read -r exe; do
  [ -n "$exe" ] || continue
  name="$(basename "$exe")"
  corpus="$root/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "-- $name"
  "$exe" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
done < "$root/build-fuzz/fuzzers.txt"
echo "== all tests passed"

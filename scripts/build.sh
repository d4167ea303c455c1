#!/usr/bin/env bash
# Configures and builds the project into build/ (or the directory given as
# the first argument); further arguments go to CMake. The project's own
# builds treat warnings as errors (a later -DVEL_WERROR=OFF overrides it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEL_WERROR=ON "$@"
cmake --build "$build" -j"$jobs"

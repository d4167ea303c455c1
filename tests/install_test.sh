#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it the way a program
# of a customer would: a C program compiled against PREFIX/include and
# linked with -lVelCheck, found once by plain flags, once by pkg-config and
# once by find_package, pointed at PREFIX/share/velcheck/data.
set -euo pipefail
build="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null

# Every flat library whose header is in the source tree comes with its
# header, its shared library and its pkg-config file.
ls "$prefix/lib/libbplVelBase.so" >/dev/null
for header in "$source_dir"/include/Vel*.h; do
  lib="$(basename "$header" .h)"
  test -f "$prefix/include/$lib.h" || { echo "missing include/$lib.h"; exit 1; }
  test -f "$prefix/lib/lib$lib.so" || { echo "missing lib/lib$lib.so"; exit 1; }
  test -f "$prefix/lib/pkgconfig/$lib.pc" || { echo "missing $lib.pc"; exit 1; }
done
test -f "$prefix/lib/cmake/VelCheck/VelCheckConfig.cmake"
data="$prefix/share/velcheck/data"
test -d "$data"

printf '[Directories]\ndata=%s\n' "$data" > "$work/VelCheck.conf"
export VELCHECK_CONF="$work/VelCheck.conf"

# The installed command-line tool finds its libraries and the data.
test -x "$prefix/bin/velcheck"
if ls "$data"/SERV*.lbd >/dev/null 2>&1; then
  "$prefix/bin/velcheck" version | grep -q "BLZ-Stand" ||
    { echo "installed velcheck does not show the data version"; exit 1; }
fi

# What the program prints depends on the packages installed: with a data
# package the version text, without one "-999". Either way it must load.
expected="-999"
if ls "$data"/SERV*.lbd >/dev/null 2>&1; then
  expected="package"
fi
check_output() {
  local out="$1"
  if [ "$expected" = "-999" ]; then
    [ "$out" = "-999" ] || { echo "expected -999, got: $out"; exit 1; }
  else
    [ -n "$out" ] && [ "$out" != "-999" ] || { echo "no answer from the package: $out"; exit 1; }
  fi
}

cc_flags=()
if [ -n "${VEL_SANITIZE_FLAGS:-}" ]; then cc_flags+=($VEL_SANITIZE_FLAGS); fi

# 1. Plain compiler flags.
cc -std=c99 -Wall -Werror "${cc_flags[@]}" -I"$prefix/include" \
  "$source_dir/tests/install/version_main.c" -L"$prefix/lib" -lVelCheck \
  -Wl,-rpath,"$prefix/lib" -o "$work/plain"
check_output "$("$work/plain")"

# 2. pkg-config.
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --exists VelCheck
cc -std=c99 "${cc_flags[@]}" $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags VelCheck) \
  "$source_dir/tests/install/version_main.c" \
  $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --libs VelCheck) \
  -Wl,-rpath,"$prefix/lib" -o "$work/pkgconfig"
check_output "$("$work/pkgconfig")"

# 3. find_package.
mkdir -p "$work/consumer"
cp "$source_dir/tests/install/version_main.c" "$work/consumer/"
cat > "$work/consumer/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(consumer C)
find_package(VelCheck REQUIRED)
add_executable(consumer version_main.c)
target_link_libraries(consumer PRIVATE VelCheck::VelCheck)
# The configuration names only targets that exist, among them every library
# whose header is installed.
foreach(target IN LISTS VELCHECK_TARGETS)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "VelCheckConfig.cmake names ${target}, which does not exist")
  endif()
endforeach()
file(GLOB headers "${VelCheck_DIR}/../../../include/Vel*.h")
foreach(header IN LISTS headers)
  get_filename_component(library "${header}" NAME_WE)
  if(NOT "VelCheck::${library}" IN_LIST VELCHECK_TARGETS)
    message(FATAL_ERROR "VelCheckConfig.cmake lacks VelCheck::${library}")
  endif()
endforeach()
CMAKE
cmake -S "$work/consumer" -B "$work/consumer/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_FLAGS="${VEL_SANITIZE_FLAGS:-}" -DCMAKE_EXE_LINKER_FLAGS="${VEL_SANITIZE_FLAGS:-}" >/dev/null
cmake --build "$work/consumer/build" >/dev/null
check_output "$("$work/consumer/build/consumer")"

# The man page and the bash completion of the tool are installed beside it.
test -f "$prefix/share/man/man1/velcheck.1" || { echo "missing man page"; exit 1; }
test -f "$prefix/share/bash-completion/completions/velcheck" ||
  { echo "missing bash completion"; exit 1; }

# A data package from the central bank's file, with the installed tool and
# template only (outside the source and build trees): N26 (10011001) exists
# in the 2022 data and not in 2013.
test -f "$prefix/lib/velcheck/VelPackageTemplate.lbd" || { echo "missing package template"; exit 1; }
mkdir "$work/today" "$work/today/data"
cp "$source_dir/data/bundesbank/blz_20220905.txt" "$work/today/"
(cd "$work/today" && "$prefix/bin/velcheck" --data "$work/today/data" \
   package build blz_20220905.txt --without-iban-rules) >"$work/today/out" ||
  { echo "installed velcheck could not build a package:"; cat "$work/today/out"; exit 1; }
test -f "$work/today/data/SERV2209.lbd" || { echo "no SERV2209.lbd built"; exit 1; }
"$prefix/bin/velcheck" --data "$work/today/data" bank 10011001 2>/dev/null | grep -q "N26 Bank" ||
  { echo "the built package does not know N26"; exit 1; }

# The uninstall target removes every installed file again.
cmake --build "$build" --target uninstall >/dev/null
left="$(find "$prefix" -type f -o -type l)"
[ -z "$left" ] || { echo "left after uninstall:"; echo "$left"; exit 1; }
echo "install test passed"

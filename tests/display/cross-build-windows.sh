#!/usr/bin/env bash
# Cross-compiles the platform-free libraries and the Win32 display backend
# with mingw-w64, so the Windows code keeps building on a Linux machine.
# Usage: cross-build-windows.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

readonly skip=77
source_dir=$1
build_dir=$2

if ! command -v x86_64-w64-mingw32-g++ >/dev/null; then
  echo "SKIPPED: x86_64-w64-mingw32-g++ not found (install g++-mingw-w64-x86-64)"
  exit $skip
fi

cmake -S "$source_dir" -B "$build_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
  -DKELVO_WITH_SOUND=OFF -DKELVO_WITH_UI=OFF -DKELVO_BUILD_TESTS=OFF \
  -DKELVO_BUILD_BENCH=OFF -DKELVO_WERROR=ON
cmake --build "$build_dir" -j2 --target kelvo_countdown kelvo_settings kelvo_display_backends

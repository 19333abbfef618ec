#!/usr/bin/env bash
# Builds every Windows source that needs no Qt with mingw-w64, with the unit
# tests of those libraries, and runs the tests under Wine as on a Chinese
# Windows (ANSI code page 936).
# Usage: windows-unit-tests.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/../support/prerequisites.sh"

source_dir=$(cd "$1" && pwd)
build_dir=$2
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
googletest_source=/usr/src/googletest

for tool in x86_64-w64-mingw32-g++-posix wine wineserver; do
  if ! command -v "$tool" >/dev/null; then
    missing_prerequisite "$tool not found (install g++-mingw-w64-x86-64-posix and wine)"
  fi
done
if [ ! -f "$googletest_source/CMakeLists.txt" ]; then
  missing_prerequisite "no GoogleTest source in $googletest_source (install googletest)"
fi

mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)
generator=()
if command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
started=$SECONDS

# GoogleTest for Windows, built once from Debian's source with the same
# compilers.
googletest=$build_dir/googletest
if [ ! -f "$googletest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S "$googletest_source" -B "$build_dir/googletest-build" "${generator[@]}" "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$googletest" >/dev/null
  cmake --build "$build_dir/googletest-build" -j2
  cmake --install "$build_dir/googletest-build" >/dev/null
fi

# Linked statically, so that a program runs wherever it is copied to (the
# guardian tests copy them) without the mingw runtime DLLs beside it.
cmake -S "$source_dir" -B "$build_dir/build" "${generator[@]}" "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DKELVO_WITH_SOUND=OFF -DKELVO_WITH_UI=OFF -DKELVO_BUILD_BENCH=OFF -DKELVO_WERROR=ON \
  -DGTest_DIR="$googletest/lib/cmake/GTest" -DCMAKE_EXE_LINKER_FLAGS=-static \
  -DCMAKE_CROSSCOMPILING_EMULATOR="bash;$source_dir/tests/wine/run-under-wine.sh" >/dev/null
cmake --build "$build_dir/build" -j2
built=$SECONDS

# A Chinese Windows: Wine takes its ANSI code page from the locale.
if locale -a | grep -qix 'zh_CN.utf8'; then
  export LC_ALL=zh_CN.UTF-8
else
  mkdir -p "$build_dir/locale"
  if [ ! -d "$build_dir/locale/zh_CN.UTF-8" ]; then
    localedef -i zh_CN -f UTF-8 "$build_dir/locale/zh_CN.UTF-8"
  fi
  export LOCPATH=$build_dir/locale
  export LC_ALL=zh_CN.UTF-8
fi

# A Wine of our own, kept between runs while the Wine packages stay the
# same; one wineserver for all the programs.
export WINEPREFIX=$build_dir/wine-prefix WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
wine_packages=$(bash "$source_dir/tests/wine/wine-packages.sh")
if [ -d "$WINEPREFIX" ] && [ "$(cat "$WINEPREFIX/wine-packages" 2>/dev/null)" != "$wine_packages" ]; then
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
fi
mkdir -p "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -p
wine wineboot --init </dev/null >/dev/null 2>&1
printf '%s\n' "$wine_packages" > "$WINEPREFIX/wine-packages"
ctest --test-dir "$build_dir/build" --output-on-failure -j2
echo "Windows unit tests: built in $((built - started)) s, ran under Wine in $((SECONDS - built)) s"

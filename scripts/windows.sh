#!/usr/bin/env bash
# Builds the Windows program on this Debian machine: the cross-built
# libraries (scripts/windows-sysroot.sh, cached), kelvo-timer.exe and its
# guardian, the DLLs they need and nothing else, and two packages in
# build-windows/: a zip to unpack and run, and a per-user installer.
# With --test, the packaged program is then tried under Wine (tests/windows).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

run_tests=false
[ "${1:-}" = "--test" ] && run_tests=true

bash scripts/install-deps.sh windows
sysroot=$(bash scripts/windows-sysroot.sh | tail -n 1)

host=x86_64-w64-mingw32
build=$root/build-windows
export PKG_CONFIG_LIBDIR=$sysroot/lib/pkgconfig PKG_CONFIG_PATH=
# A new sysroot (a library's version or recipe changed) makes every path the
# build folder's cache found in the old one stale.
if [ -f "$build/CMakeCache.txt" ] &&
   grep -o "$(dirname "$sysroot")/sysroot-[0-9a-f]*" "$build/CMakeCache.txt" | grep -qvxF "$sysroot"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DKELVO_WINDOWS_SYSROOT="$sysroot" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DKELVO_BUILD_TESTS=OFF -DKELVO_BUILD_BENCH=ON -DKELVO_WITH_REMOTE=ON -DKELVO_WERROR=ON
# The programs, and the bare Qt window the Wine pixels bench sets beside them.
cmake --build "$build" -j2 --target kelvo-timer kelvo_guardian kelvo-baseline

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=kelvo-timer-$version-windows-x64
stage=$build/package/$name
rm -rf "$stage" && mkdir -p "$stage"

# The programs and what they load by name at run time; then every DLL these
# import, found in the sysroot or the mingw runtime, until none is missing.
cp "$build/bin/kelvo-timer.exe" "$build/bin/kelvo-timer-guardian.exe" "$build"/bin/{1.wav,2.mp3,3.mp3} "$stage/"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
cp "$sysroot/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$sysroot/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$build"/bin/translations/*.qm "$stage/translations/" 2>/dev/null || true
# An empty config.ini, so the title and the duration are remembered from
# the first start on (the folder is the user's own, see the installer).
: > "$stage/config.ini"

gcc_runtime=$(dirname "$($host-g++-posix -print-libgcc-file-name)")
search=("$sysroot/bin" "$gcc_runtime" "/usr/$host/lib")
imports() { $host-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
pending=("$stage"/*.exe "$stage"/platforms/*.dll "$stage"/styles/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
  file=${pending[0]}; pending=("${pending[@]:1}")
  for dll in $(imports "$file"); do
    [ -e "$stage/$dll" ] && continue
    for dir in "${search[@]}"; do
      if [ -e "$dir/$dll" ]; then
        cp "$dir/$dll" "$stage/" && pending+=("$stage/$dll")
        break
      fi
    done
    # Anything not found is the system's own (KERNEL32, USER32 …).
  done
done
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec $host-strip --strip-unneeded {} +

rm -f "$build/$name.zip"
(cd "$build/package" && cmake -E tar cf "$build/$name.zip" --format=zip "$name")
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DWITH_REMOTE \
  -DOUTFILE="$build/$name-setup.exe" -DICON="$root/assets/icons/kelvo-timer.ico" \
  packaging/windows/installer.nsi
echo "windows: $(du -h "$build/$name.zip" | cut -f1) $build/$name.zip"
echo "windows: $(du -h "$build/$name-setup.exe" | cut -f1) $build/$name-setup.exe"

if $run_tests; then
  # The tests are built for this machine: pkg-config must find its own
  # libraries again, not the sysroot's.
  unset PKG_CONFIG_LIBDIR PKG_CONFIG_PATH
  bash scripts/install-deps.sh test
  cmake -S . -B build -DKELVO_WINDOWS_PACKAGE="$stage" -DKELVO_WINDOWS_SETUP="$build/$name-setup.exe"
  cmake --build build -j2 --target windows_program_tests
  rm -f build/tests/e2e/screenshots/windows-*.png
  ctest --test-dir build -R "^(OnAChineseWindows|OnAProjector|OnALaptopWithAProjector|InstalledPerUser)[./]" --output-on-failure
  # What a teacher sees of it, for docs/gallery/windows/.
  mkdir -p docs/gallery/windows
  for shot in build/tests/e2e/screenshots/windows-*.png; do
    cp "$shot" "docs/gallery/windows/${shot##*/windows-}"
  done
fi

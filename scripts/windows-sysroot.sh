#!/usr/bin/env bash
# Cross-builds, from Debian's own source packages, the Windows libraries the
# timer needs: qtbase (Core, Gui, Widgets, Network, the windows platform
# plugin), SDL2, libsndfile with MP3 through mpg123 and lame, and libqrencode
# for the remote view's QR codes.
# The result is cached in a folder keyed by the packages' versions and reused
# while they stay the same; each package has its own stamp, so an interrupted
# run resumes where it stopped. Prints the sysroot's path as its last line.
#
# Usage: windows-sysroot.sh [--print-path]
# Environment: KELVO_WINDOWS_CACHE (default ~/.cache/kelvo-windows),
#              KELVO_JOBS (default 2)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

cache=${KELVO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvo-windows}
jobs=${KELVO_JOBS:-2}
host=x86_64-w64-mingw32
sources_pkgs=(qt6-base libsdl2 libsndfile mpg123 lame qrencode)
started=$SECONDS

say() { printf '[windows-sysroot %4ds] %s\n' "$((SECONDS - started))" "$*"; }

# --- Debian's source packages through a private apt state -------------------
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
src_list=$apt_dir/sources.list
if [ ! -s "$src_list" ]; then
  # The machine's own bookworm mirrors, as deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -n 's/^Types: deb$/Types: deb-src/; p' "$f"
    echo
  done > "$apt_dir/debian.sources.tmp"
  mv "$apt_dir/debian.sources.tmp" "$apt_dir/debian.sources"
  : > "$src_list"
fi
apt_opts=(-o Dir::Etc::sourcelist="$src_list" -o Dir::Etc::sourceparts="$apt_dir/parts"
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
          -o APT::Sandbox::User=root)
mkdir -p "$apt_dir/parts"
cp "$apt_dir/debian.sources" "$apt_dir/parts/debian.sources"
if [ -z "$(ls "$apt_dir/lists" | grep -i sources || true)" ] || [ -n "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin +1440)" ]; then
  say "reading Debian's source index"
  apt-get "${apt_opts[@]}" update -qq
fi

version_of() {
  apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Version:/ {print $2; exit}'
}
declare -A version
key=""
for p in "${sources_pkgs[@]}"; do
  version[$p]=$(version_of "$p")
  [ -n "${version[$p]}" ] || { echo "windows-sysroot: no source package $p" >&2; exit 1; }
  key+="$p=${version[$p]};"
done
key+="recipe=1"  # bump when a build step below changes
id=$(printf '%s' "$key" | sha256sum | cut -c1-16)
prefix=$cache/sysroot-$id
if [ "${1:-}" = "--print-path" ]; then echo "$prefix"; exit 0; fi
if [ -f "$prefix/.complete" ]; then
  say "cached: $prefix"
  echo "$prefix"
  exit 0
fi
mkdir -p "$prefix" "$cache/src" "$cache/build"
printf '%s\n' "$key" | tr ';' '\n' > "$prefix/VERSIONS"

fetch() { # package → unpacked upstream source folder (the orig tarball only)
  local p=$1 v=${version[$1]} dir=$cache/src/$1-${version[$1]}
  if [ ! -d "$dir" ]; then
    say "fetching $p $v" >&2
    mkdir -p "$cache/src/dl-$p"
    (cd "$cache/src/dl-$p" && apt-get "${apt_opts[@]}" source --download-only -qq "$p=$v" >/dev/null)
    local orig
    orig=$(ls "$cache/src/dl-$p"/*.orig.tar.* | grep -v '\.asc$' | head -1)
    mkdir -p "$dir.tmp"
    tar -xf "$orig" -C "$dir.tmp" --strip-components=1
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

# A toolchain file for the libraries: the posix-thread compilers (Qt needs
# std::thread), the sysroot itself as the only place to find things.
toolchain=$cache/build/toolchain-$id.cmake
cat > "$toolchain" <<TC
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$host $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TC

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=
export PKG_CONFIG_SYSROOT_DIR=
auto_env=(CC=$host-gcc-posix CXX=$host-g++-posix CPPFLAGS=-I$prefix/include LDFLAGS=-L$prefix/lib)

stage() { # name command… — runs once, with a stamp and the time it took
  local name=$1; shift
  if [ -f "$prefix/.done-$name" ]; then say "$name: done before"; return; fi
  local t0=$SECONDS log=$cache/build/$name.log
  say "$name: building (log: $log)"
  # In the background, so that errexit holds inside the step.
  ( "$@" ) > "$log" 2>&1 &
  if ! wait $!; then
    tail -n 40 "$log" >&2
    echo "windows-sysroot: $name failed; full log in $log" >&2
    exit 1
  fi
  touch "$prefix/.done-$name"
  say "$name: built in $((SECONDS - t0)) s"
}

build_lame() {
  local src; src=$(fetch lame)
  # The Windows export list names a function the sources no longer have.
  sed -i '/^lame_init_old$/d' "$src/include/libmp3lame.sym"
  rm -rf "$cache/build/lame"; mkdir -p "$cache/build/lame"; cd "$cache/build/lame"
  "$src/configure" --host=$host --prefix="$prefix" --enable-shared --disable-static \
    --disable-frontend --disable-gtktest "${auto_env[@]}"
  make -j"$jobs" && make install
}

build_mpg123() {
  local src; src=$(fetch mpg123)
  rm -rf "$cache/build/mpg123"; mkdir -p "$cache/build/mpg123"; cd "$cache/build/mpg123"
  "$src/configure" --host=$host --prefix="$prefix" --enable-shared --disable-static \
    --with-audio=dummy --with-default-audio=dummy --disable-modules "${auto_env[@]}"
  make -j"$jobs" && make install
}

cmake_lib() { # name source extra-args…
  local name=$1 src=$2; shift 2
  rm -rf "$cache/build/$name"
  cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" "$@"
  cmake --build "$cache/build/$name" -j"$jobs"
  cmake --install "$cache/build/$name"
}

build_libsndfile() {
  cmake_lib libsndfile "$(fetch libsndfile)" -DBUILD_SHARED_LIBS=ON \
    -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF \
    -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=ON -DINSTALL_MANPAGES=OFF
  grep -q 'define HAVE_MPEG 1' "$cache/build/libsndfile/src/config.h" ||
    { echo "libsndfile was built without MP3" >&2; return 1; }
}

build_sdl2() {
  cmake_lib sdl2 "$(fetch libsdl2)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
}

build_qrencode() {
  # The library alone: no command-line tool, so no libpng is needed.
  cmake_lib qrencode "$(fetch qrencode)" -DBUILD_SHARED_LIBS=ON -DWITH_TOOLS=OFF \
    -DWITH_TESTS=OFF
  # Its install puts the DLL beside the import library; the program's
  # packaging looks for DLLs in bin/, as the others install them.
  mv "$prefix/lib/libqrencode.dll" "$prefix/bin/"
  [ -f "$prefix/lib/pkgconfig/libqrencode.pc" ] ||
    { echo "qrencode installed no libqrencode.pc" >&2; return 1; }
}

build_qtbase() {
  local src; src=$(fetch qt6-base)
  cmake_lib qtbase "$src" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_sql=OFF -DFEATURE_testlib=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_xml=OFF -DFEATURE_sql_sqlite=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_accessibility_atspi_bridge=OFF \
    `# GDI fonts: Qt 6.4 builds the DirectWrite font database only with` \
    `# direct2d, yet the windows plugin would still name it.` \
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_openssl=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_libpng=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_textmarkdownreader=OFF
}

stage lame build_lame
stage mpg123 build_mpg123
stage libsndfile build_libsndfile
stage sdl2 build_sdl2
stage qtbase build_qtbase
stage qrencode build_qrencode

touch "$prefix/.complete"
say "sysroot complete: $(du -sh "$prefix" | cut -f1) in $prefix"
echo "$prefix"

#!/usr/bin/env bash
# Builds the .deb from this build tree and unpacks it (files and control
# fields), once for all the package tests.
# Usage: build-package.sh BUILD_DIR OUT_DIR
set -euo pipefail
source "$(dirname "$0")/../support/prerequisites.sh"

build_dir=$1
out_dir=$2

if ! command -v dpkg-deb >/dev/null; then
  missing_prerequisite "dpkg-deb not found (install dpkg)"
fi
if ! command -v dpkg-shlibdeps >/dev/null; then
  echo "dpkg-shlibdeps not found: install dpkg-dev, the package's dependencies come from it" >&2
  exit 1
fi

rm -rf "$out_dir"
mkdir -p "$out_dir"
cd "$build_dir"
cpack --config CPackConfig.cmake -G DEB -B "$out_dir/cpack"

packages=("$out_dir"/cpack/*.deb)
if [ ${#packages[@]} -ne 1 ]; then
  echo "expected one .deb, cpack made: ${packages[*]}" >&2
  exit 1
fi
mv "${packages[0]}" "$out_dir/kelvo-timer.deb"
rm -rf "$out_dir/cpack"
# Raw extraction: the files, and the control fields in DEBIAN/.
dpkg-deb --raw-extract "$out_dir/kelvo-timer.deb" "$out_dir/root"

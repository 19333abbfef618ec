#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the full build
# first, then every test again under AddressSanitizer and UBSan (the .deb
# and the Windows cross-build only once, in the plain build). The format and
# clang-tidy checks come first, so a change that breaks the style fails fast.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -DKELVO_WERROR=ON
cmake --build build --target format-check
cmake --build build -j2
cmake --build build --target tidy
ctest --test-dir build --output-on-failure -j2

cmake -S . -B build-asan -DKELVO_WERROR=ON -DKELVO_SANITIZE=ON -DKELVO_BUILD_BENCH=OFF
cmake --build build-asan -j2
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" ctest --test-dir build-asan --output-on-failure -j2

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the full build
# first, then the non-UI tests again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -DKELVO_WERROR=ON
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2

cmake -S . -B build-asan -DKELVO_WERROR=ON -DKELVO_SANITIZE=ON -DKELVO_WITH_UI=OFF -DKELVO_BUILD_BENCH=OFF
cmake --build build-asan -j2
ctest --test-dir build-asan --output-on-failure -j2

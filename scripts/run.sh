#!/usr/bin/env bash
# Installs what is missing, builds, and opens the timer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build
cmake --build build -j2
# The cues are opened from the current directory; the build puts them here.
cd build/bin
exec ./kelvo-timer

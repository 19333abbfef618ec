#!/usr/bin/env bash
# Installs what building and running need, builds the program and its
# guardian (no tests, no benchmarks) in build-run/, and opens the timer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run

# A folder of its own: the test command's build/ keeps its options, and this
# one never picks up theirs.
cmake -S . -B build-run -DKELVO_BUILD_TESTS=OFF -DKELVO_BUILD_BENCH=OFF
cmake --build build-run -j2 --target kelvo-timer kelvo_guardian
# The cues are opened from the current directory; the build puts them here.
cd build-run/bin
exec ./kelvo-timer

#!/usr/bin/env bash
# What 50 remote viewers cost the count, against none: builds the remote
# bench in build-bench/ and runs it, keeping what it prints in
# build-bench/bench-results/remote.txt. See docs/BENCHMARKS.md.
#   scripts/bench-remote.sh [count seconds] [rounds]    (60 3)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
bash scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON
cmake --build "$build" -j2 --target kelvo_remote_bench

mkdir -p "$build/bench-results"
results=$PWD/$build/bench-results
# The window opens its cues from the current directory.
cd "$build/bin"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
# Qt's start-up notes on stderr are no result.
SDL_AUDIODRIVER=dummy ./kelvo_remote_bench "${1:-60}" "${2:-3}" 2>/dev/null | tee "$results/remote.txt"
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"

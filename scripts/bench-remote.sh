#!/usr/bin/env bash
# What remote viewers and attackers cost the count: builds the remote bench
# in build-bench/ and runs it, keeping what it prints in
# build-bench/bench-results/remote-viewers.txt and remote-attacks.txt (the
# server's own notes in the .log beside them). See docs/BENCHMARKS.md.
#   scripts/bench-remote.sh                                    both, defaults
#   scripts/bench-remote.sh viewers [seconds] [rounds] [viewer counts...]  (25 2 0 50 500)
#   scripts/bench-remote.sh attacks [seconds] [viewers]                   (25 50)
set -euo pipefail
cd "$(dirname "$0")/.."

modes=(viewers attacks)
if [ $# -gt 0 ]; then
  modes=("$1")
  shift
fi

build=build-bench
bash scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON "${launcher[@]}"
cmake --build "$build" -j2 --target kelvo_remote_bench

mkdir -p "$build/bench-results"
results=$PWD/$build/bench-results
# The window opens its cues from the current directory.
cd "$build/bin"
for mode in "${modes[@]}"; do
  echo "command: kelvo_remote_bench $mode $*"
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
  SDL_AUDIODRIVER=dummy ./kelvo_remote_bench "$mode" "$@" 2>"$results/remote-$mode.log" |
    tee "$results/remote-$mode.txt"
  echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
done

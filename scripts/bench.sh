#!/usr/bin/env bash
# Builds the benchmarks in build-bench/ and runs them all, one after another
# (they measure time and CPU, so nothing else of ours runs beside them):
#   1. the sound layer: silence, a cue after silence, a long cue,
#   2. tick accuracy of the real window against Qt's precise timer and the
#      machine's floor, and a count with a 3 s stall before and after,
#   3. CPU, memory and first frame of the real program against a bare Qt
#      baseline under Xvfb at 1920x1080 and 1024x768,
#   4. the window moved between a laptop's screen and a projector: the time
#      until it covers the other screen, and its CPU in the 3 s after,
#   5. from each second of a count to the frame on screen that shows it, on
#      Xvfb and on the dummy Xorg, each round as designed and with warning
#      stages and overtime on, with the CPU per counted second of both;
#      then the Windows build under Wine, once
#      scripts/windows.sh has built it, with its start-up beside a bare Qt
#      window's (WINDOWS_PACKAGE and WINDOWS_BASELINE name another build).
# What each prints is also kept in build-bench/bench-results/; the last
# line is the summary.
#   scripts/bench.sh [tick seconds] [count seconds] [rounds]    (120 60 2)
# The recorded run in docs/BENCHMARKS.md is `scripts/bench.sh 600`.
set -euo pipefail
cd "$(dirname "$0")/.."

tick_seconds=${1:-120}
count_seconds=${2:-60}
rounds=${3:-2}
build=build-bench

bash scripts/install-deps.sh
# ccache, where installed, shares the objects with the other build folders.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON -DKELVO_FIRST_FRAME_STAMP=ON \
  -DKELVO_TICK_STAMP=ON "${launcher[@]}"
cmake --build "$build" -j2 --target kelvo-timer kelvo-baseline kelvo_tick_bench kelvo_audio_bench kelvo_resource_bench \
  kelvo_placement_bench kelvo_pixels_bench kelvo_wine_pixels_bench
windows_package=${WINDOWS_PACKAGE:-$(ls -d "$PWD"/build-windows/package/kelvo-timer-*-windows-x64 2>/dev/null | head -n 1)}
windows_baseline=${WINDOWS_BASELINE:-$PWD/build-windows/bin/kelvo-baseline.exe}

results=$PWD/$build/bench-results
mkdir -p "$results"
# The programs open their cues from the current directory.
cd "$build/bin"
export SDL_AUDIODRIVER=dummy
failed=0

# run NAME COMMAND...: runs one bench, keeping what it prints in NAME.txt.
run() {
  local name=$1
  shift
  "$@" | tee "$results/$name.txt" || failed=1
  echo
}

{
  echo "command: scripts/bench.sh $tick_seconds $count_seconds $rounds"
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(free -g | awk '/Mem:/ {print $2}') GiB, Linux $(uname -r)"
  echo "software: Qt $(dpkg-query -W -f='${Version}' libqt6core6), SDL2 $(dpkg-query -W -f='${Version}' libsdl2-2.0-0), libsndfile $(dpkg-query -W -f='${Version}' libsndfile1), g++ $(g++ -dumpfullversion)"
  echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
} | tee "$results/machine.txt"
echo
run audio ./kelvo_audio_bench
# Qt's start-up notes on stderr are no result.
run tick sh -c "./kelvo_tick_bench $tick_seconds 2>/dev/null"
# A session bus of its own, as a desktop has: without one the first Qt
# program on each X server starts one for those after it, and pays for it.
run resources bash -c "set -o pipefail
  dbus-run-session -- ./kelvo_resource_bench $count_seconds $rounds 2>&1 | grep -v 'fd limit'"
# The window moved to a projector: needs root, for the dummy Xorg.
if [ "$(id -u)" -eq 0 ]; then
  run placement ./kelvo_placement_bench
else
  echo "placement: skipped (the dummy Xorg needs root)" | tee "$results/placement.txt"
fi
# The dummy Xorg part needs root; the bench says so and goes on without it.
run pixels ./kelvo_pixels_bench "$count_seconds" "$rounds"
if [ -n "$windows_package" ] && [ -f "$windows_package/kelvo-timer.exe" ] && [ -f "$windows_baseline" ]; then
  run wine-pixels ./kelvo_wine_pixels_bench "$windows_package" "$windows_baseline" "$count_seconds"
else
  echo "wine-pixels: skipped (no Windows build: scripts/windows.sh)" | tee "$results/wine-pixels.txt"
fi
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$results/machine.txt"

tick=$(grep '^tick: ' "$results/tick.txt" | cut -d' ' -f2-4 || true)
resources=$(grep '^resources: ' "$results/resources.txt" | cut -d' ' -f2- || true)
placement=$(grep '^placement: ' "$results/placement.txt" | cut -d' ' -f2- || true)
pixels=$(grep '^pixels: ' "$results/pixels.txt" | cut -d' ' -f2- || true)
modes=$(grep '^modes: ' "$results/pixels.txt" | cut -d' ' -f2- || true)
wine_pixels=$(grep '^wine-pixels: ' "$results/wine-pixels.txt" | cut -d' ' -f2- || true)
echo "bench: tick $tick $resources placement $placement pixels $pixels modes $modes wine-pixels $wine_pixels" |
  tee "$results/summary.txt"
exit "$failed"

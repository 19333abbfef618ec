#!/usr/bin/env bash
# Fuzzes the INI rules of the settings store for the given seconds (60 if
# none) with the given number of workers (1 if none), each a process of its
# own: builds the libFuzzer target with clang in build-fuzz/, starts from
# the corpus in tests/settings/corpus, and adds to that corpus the inputs of
# this run that reach code it did not, so the next run goes on from there and
# settings_tests replays them; commit them with the change.
# A failing input is saved as build-fuzz/crash-*; once fixed, copy it into
# the corpus too.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
workers=${2:-1}
for number in "$seconds" "$workers"; do
  case "$number" in
    '' | *[!0-9]*)
      echo "usage: $0 [seconds] [workers]" >&2
      exit 2
      ;;
  esac
done
build=build-fuzz
corpus=tests/settings/corpus
dict=tests/settings/fuzz.dict

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DKELVO_FUZZ=ON -DKELVO_WERROR=ON \
  -DKELVO_WITH_SOUND=OFF -DKELVO_WITH_UI=OFF -DKELVO_BUILD_BENCH=OFF
cmake --build "$build" --target settings_fuzz -j2

# libFuzzer writes what it finds into the first folder and only reads the
# others, so the run leaves the committed corpus as it was ...
found=$build/found
rm -rf "$found"
mkdir -p "$found"
# Several workers run in libFuzzer's fork mode: one process keeps the corpus
# and hands it to short-lived workers, and its lines count the executions of
# all of them.
parallel=()
if [ "$workers" -gt 1 ]; then
  parallel=(-fork="$workers")
fi
"$build/bin/settings_fuzz" -max_total_time="$seconds" -dict="$dict" "${parallel[@]}" \
  -artifact_prefix="$build/" -print_final_stats=1 "$found" "$corpus"
# ... and the merge then adds the inputs that reach code it did not (new
# edges, not the same code run more often).
"$build/bin/settings_fuzz" -merge=1 -use_counters=0 "$corpus" "$found"

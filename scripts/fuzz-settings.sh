#!/usr/bin/env bash
# Fuzzes the INI rules of the settings store for the given seconds (60 if
# none): builds the libFuzzer target with clang in build-fuzz/, then runs it
# over a copy of the committed seeds, so new inputs stay out of the tree.
# A failing input is saved as build-fuzz/crash-*; add it to the seeds once
# fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=build-fuzz

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DKELVO_FUZZ=ON -DKELVO_WERROR=ON \
  -DKELVO_WITH_SOUND=OFF -DKELVO_WITH_UI=OFF -DKELVO_BUILD_BENCH=OFF
cmake --build "$build" --target settings_fuzz -j2

corpus=$build/settings-corpus
rm -rf "$corpus"
cp -r tests/settings/corpus "$corpus"
"$build/bin/settings_fuzz" -max_total_time="$seconds" -dict=tests/settings/fuzz.dict \
  -artifact_prefix="$build/" -print_final_stats=1 "$corpus"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, each tier where it
# pays (the labels are told in tests/CMakeLists.txt):
#   1. the format check, a build with warnings as errors, clang-tidy: a change
#      that breaks the style fails fast;
#   2. every test of that build: the timing tier last and alone, so that no
#      other test takes the core it counts on;
#   3. an AddressSanitizer and UBSan build runs the logic tier and the desktop
#      tests labelled asan again.
#
#   test.sh --quick   the logic tier of the plain build only: no tidy, no
#                     sanitizers
#   test.sh --strict  a test that lacks a tool or a build fails instead of
#                     skipping (KELVO_REQUIRE_PREREQUISITES=1): on in CI
#                     (CI=true), where a skip would pass unseen
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
strict=false
if [ "${CI:-}" = true ]; then
  strict=true
fi
for argument in "$@"; do
  case "$argument" in
    --quick) quick=true ;;
    --strict) strict=true ;;
    *)
      echo "usage: $0 [--quick] [--strict]" >&2
      exit 2
      ;;
  esac
done
if $strict; then
  export KELVO_REQUIRE_PREREQUISITES=1
fi

# Each step's time on stderr, to see where a run spends it.
step_start=$SECONDS
took() {
  echo "test.sh: $1 took $((SECONDS - step_start)) s" >&2
  step_start=$SECONDS
}

bash scripts/install-deps.sh test
took "installing"

cmake -S . -B build -DKELVO_WERROR=ON -DKELVO_BUILD_TESTS=ON
if $quick; then
  cmake --build build -j2
  exec ctest --test-dir build --output-on-failure -j2 -L '^logic$'
fi

cmake --build build --target format-check
cmake --build build -j2
took "the build"
cmake --build build --target tidy
took "clang-tidy"
ctest --test-dir build --output-on-failure -j2 -LE '^timing$'
took "the tests but timing"
ctest --test-dir build --output-on-failure -L '^timing$'
took "the timing tests"

cmake -S . -B build-asan -DKELVO_WERROR=ON -DKELVO_SANITIZE=ON -DKELVO_BUILD_TESTS=ON -DKELVO_BUILD_BENCH=OFF
cmake --build build-asan -j2
took "the sanitizer build"
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j2 -L '^(logic|asan)$'
took "the sanitizer tests"

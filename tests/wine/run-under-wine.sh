#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest. Wine's own services, started
# by whichever program first needs them, outlive it and keep its output
# open: they get a file, and ctest the program's output once it ended.
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
wine "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
exit $status

# Sourced by the tests that are scripts: a missing tool or build skips the
# test (exit 77, the SKIP_RETURN_CODE of its registration), or fails it
# where KELVO_REQUIRE_PREREQUISITES=1 wants every prerequisite found
# (scripts/test.sh sets it in CI), as KELVO_SKIP_IF_MISSING does for gtest.
missing_prerequisite() {
  if [ "${KELVO_REQUIRE_PREREQUISITES:-}" = 1 ]; then
    echo "missing, and KELVO_REQUIRE_PREREQUISITES=1 wants it: $*" >&2
    exit 1
  fi
  echo "SKIPPED: $*"
  exit 77
}

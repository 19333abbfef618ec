#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Whether this run must find every tool and build a test needs:
// KELVO_REQUIRE_PREREQUISITES=1, which scripts/test.sh sets in CI.
inline bool PrerequisitesRequired()
{
    const char* required = std::getenv("KELVO_REQUIRE_PREREQUISITES");
    return required && std::strcmp(required, "1") == 0;
}

// Skips the test for the missing tool or build that `missing` names, or
// fails it where prerequisites are required; nothing when it is empty. A
// case that does not apply here (not root, another system, a code page this
// system lacks) is no missing prerequisite: it skips with GTEST_SKIP.
#define KELVO_SKIP_IF_MISSING(missing)                                                                            \
    if (const std::string kelvoMissing = (missing); kelvoMissing.empty()) {                                       \
    } else if (PrerequisitesRequired())                                                                           \
        GTEST_FAIL() << "missing, and KELVO_REQUIRE_PREREQUISITES=1 wants it: " << kelvoMissing;                  \
    else                                                                                                          \
        GTEST_SKIP() << kelvoMissing

/*
 * Locates the guardian program and words the warning for one that fails to start.
 */
#include "display/GuardianLink.h"

#include <cstdio>

#include "settings/ExecutablePath.h"

std::string GuardianBesideProgram()
{
    const std::string folder = ExecutableDirectory();
    // An unknown folder gives an empty path, not a bare name relative to the working directory.
    return folder.empty() ? std::string() : folder + KELVO_GUARDIAN_NAME;
}

void ReportGuardianNotStarted(const std::string& guardianPath, const char* reason)
{
    std::fprintf(stderr,
                 "kelvo-timer: cannot start the screen-mode guardian %s (%s); the screen mode is not restored if "
                 "the timer is killed\n",
                 guardianPath.c_str(), reason);
}

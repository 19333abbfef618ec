/*
 * Starts a fresh X server before each test and points the environment at it, or skips the test.
 */
#include "XorgScreenTest.h"

#include <cstdlib>

void XorgScreenTest::SetUp()
{
    const std::string missing = TXorgDummy::MissingPrerequisite();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    server = std::make_unique<TXorgDummy>();
    setenv("DISPLAY", server->Name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_SESSION_TYPE");
}

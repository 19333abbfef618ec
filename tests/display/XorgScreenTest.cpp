/*
 * Checks permission and tools before starting a server, whose constructor throws on failure, then
 * points the process's environment at it.
 */
#include "XorgScreenTest.h"
#include "Prerequisites.h"

#include <cstdlib>

void XorgScreenTest::SetUp()
{
    if (const std::string refused = TXorgDummy::NotAllowed(); !refused.empty())
        GTEST_SKIP() << refused;
    KELVO_SKIP_IF_MISSING(TXorgDummy::MissingPrerequisite());
    server = std::make_unique<TXorgDummy>();
    setenv("DISPLAY", server->Name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_SESSION_TYPE");
}

/*
 * Runs a dbus-daemon on a socket in a temporary folder and polls its output file there until the
 * bus address appears; the destructor stops the daemon.
 */
#include "PrivateBus.h"

#include <chrono>
#include <stdexcept>

#include "Processes.h"

using namespace std::chrono_literals;

namespace {

// The whole line with the address; its warnings share the output.
std::string PrintedAddress(const std::string& output)
{
    // The newline is required, so a half-written address counts as none yet and is read again at
    // the next poll.
    const std::size_t begin = output.rfind("unix:");
    const std::size_t end = output.find('\n', begin);
    return begin == std::string::npos || end == std::string::npos ? std::string()
                                                                  : output.substr(begin, end - begin);
}

} // namespace

TPrivateBus::TPrivateBus()
{
    const std::string printed = (folder_ / "address").string();
    pid_ = Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                  "--address=unix:path=" + (folder_ / "socket").string()},
                 {{}, {}, printed});
    // The assignment inside the condition leaves the found address in address_.
    if (!PollUntil([&] { return !(address_ = PrintedAddress(FileBytes(printed))).empty(); }, 10s))
        throw std::runtime_error("dbus-daemon did not start: " + FileBytes(printed));
}

TPrivateBus::~TPrivateBus()
{
    Stop(pid_, 5s);
}

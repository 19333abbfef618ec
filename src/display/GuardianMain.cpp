// kelvo-timer-guardian WIDTH HEIGHT REFRESH
//
// Started by the timer after it switched the screen. Waits on standard
// input: one byte means the timer ended normally and restored the screen
// itself; the end of input without a byte means it died, so the mode given
// on the command line is put back.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <unistd.h>

#include "display/DisplayLoader.h"
#include "display/ScreenModeSwitcher.h"

namespace {

constexpr int ArgumentCount = 4;
constexpr int UsageError = 2;
constexpr int NoDisplay = 1;

std::optional<std::uint32_t> Number(const char* text)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

bool TimerEndedNormally()
{
    char byte = 0;
    ssize_t got = 0;
    do {
        got = read(STDIN_FILENO, &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Outlive the timer's terminal and its Ctrl+C, also when started by
    // hand rather than by the timer (which already gives us a session).
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    setsid();

    if (argc != ArgumentCount)
        return UsageError;
    const auto width = Number(argv[1]);
    const auto height = Number(argv[2]);
    const auto refresh = Number(argv[3]);
    if (!width || !height || !refresh)
        return UsageError;

    if (TimerEndedNormally())
        return EXIT_SUCCESS;

    // Connected only now: a connection held while waiting would keep a
    // server that resets when its last client leaves from doing so.
    const auto display = OpenSessionDisplay();
    if (!display)
        return NoDisplay;
    TDevMode record;
    RestoreMode(*display, record, {*width, *height, *refresh});
    return EXIT_SUCCESS;
}

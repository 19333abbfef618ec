// kelvo-timer-guardian WIDTH HEIGHT REFRESH [LAYOUT]
//
// Started by the timer after it switched the screen. Waits on standard
// input: one byte means the timer ended normally and restored the screen
// itself; the end of input without a byte means it died, so what the
// command line gives is put back: the whole desktop's LAYOUT as the display
// backend saved it, or, without one, the mode on the primary screen.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "display/DisplayLoader.h"
#include "display/GuardianWatch.h"
#include "display/ScreenModeSwitcher.h"

namespace {

constexpr int ModeArgumentCount = 4;
constexpr int LayoutArgumentCount = 5;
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

} // namespace

int main(int argc, char** argv)
{
    OutliveTheTimersConsole();

    if (argc != ModeArgumentCount && argc != LayoutArgumentCount)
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
    const std::string layout = argc == LayoutArgumentCount ? argv[4] : "";
    RestoreFound(*display, record, {*width, *height, *refresh}, layout);
    return EXIT_SUCCESS;
}

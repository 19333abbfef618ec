// display_test_driver hold|disarm [SCREEN]
//
// Plays the timer's part for the guardian tests: switches the screen at
// start-up (SCREEN, else the primary) with the real guard, reports "switched" or "unchanged", then
// either holds on until its standard input ends (to be killed) or disarms
// the guard and ends without restoring the screen.
#include <cstdio>
#include <cstring>

#include "display/ScreenModeSwitcher.h"

int main(int argc, char** argv)
{
    const bool known = argc == 2 || argc == 3;
    const bool hold = known && std::strcmp(argv[1], "hold") == 0;
    const bool disarm = known && std::strcmp(argv[1], "disarm") == 0;
    if (!hold && !disarm)
        return 2;

    const auto display = CreateDisplay();
    const auto guard = CreateRestoreGuard();
    TScreenModeSwitcher switcher(*display, *guard);
    if (argc == 3)
        switcher.SetScreen(argv[2]);
    switcher.SwitchAtStart();
    std::printf("%s\n", switcher.SwitchedAtStart() ? "switched" : "unchanged");
    std::fflush(stdout);

    if (disarm) {
        guard->Disarm();
        return 0;
    }
    // Also ends when the test that started us is gone.
    char byte = 0;
    while (std::fread(&byte, 1, 1, stdin) == 1) {
    }
    return 0;
}

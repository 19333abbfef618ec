#include "display/GuardianWatch.h"

#include <cerrno>
#include <csignal>

#include <unistd.h>

void OutliveTheTimersConsole()
{
    // Also when started by hand rather than by the timer (which already
    // gives us a session).
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    setsid();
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

#include "display/GuardianWatch.h"

#include <windows.h>

void OutliveTheTimersConsole()
{
    // The timer starts us without a console; this is for a start by hand.
    SetConsoleCtrlHandler(nullptr, TRUE);
}

bool TimerEndedNormally()
{
    // The timer's end of the pipe closing, however it ended, fails the read.
    char allIsWell = 0;
    DWORD got = 0;
    return ReadFile(GetStdHandle(STD_INPUT_HANDLE), &allIsWell, 1, &got, nullptr) && got == 1;
}

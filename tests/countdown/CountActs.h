#pragma once

#include "countdown/Countdown.h"

// What a person does to a count, for tables of steps.
enum class TAct { Tick, PauseOrResume, Start, Stop };

inline void Act(TCountdown& countdown, TAct act)
{
    switch (act) {
    case TAct::Tick:
        countdown.Tick();
        break;
    case TAct::PauseOrResume:
        countdown.PauseOrResume();
        break;
    case TAct::Start:
        countdown.Start();
        break;
    case TAct::Stop:
        countdown.Stop();
        break;
    }
}

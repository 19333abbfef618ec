#pragma once

#include <functional>
#include <memory>

#include "countdown/Clock.h"

class QObject;

// Wakes the event loop once at an instant of the boot clock.
class TDeadlineAlarm {
public:
    virtual ~TDeadlineAlarm() = default;
    // Replaces any instant armed before; an instant passed already rings at once.
    virtual void ArmAt(TClock::Instant instant) = 0;
    virtual void Disarm() = 0;
};

// The most precise alarm the platform offers on the boot clock.
std::unique_ptr<TDeadlineAlarm> CreateDeadlineAlarm(QObject* parent, std::function<void()> onAlarm);
// A precise Qt timer aimed at the instant: Qt's timers run on the monotonic
// clock, so across a suspend it rings late.
std::unique_ptr<TDeadlineAlarm> CreateQtDeadlineAlarm(QObject* parent, std::function<void()> onAlarm);

/*
 * Aims a one-shot alarm at whole seconds counted from start_ and works out the next one from the
 * clock at each ring.
 */
#include "tick/TickTimer.h"

namespace {
constexpr std::chrono::seconds Period{1};
}

TTickTimer::TTickTimer(QObject* parent, const TClock& clock, const TAlarmMaker& makeAlarm)
    : QObject(parent), clock_(clock), alarm_(makeAlarm(this, [this] { Ring(); }))
{
}

TTickTimer::~TTickTimer() = default;

void TTickTimer::start()
{
    if (active_)
        return;
    active_ = true;
    start_ = clock_.Now();
    next_ = start_ + Period;
    alarm_->ArmAt(next_);
}

void TTickTimer::stop()
{
    active_ = false;
    alarm_->Disarm();
}

TClock::Instant TTickTimer::LastDue() const
{
    return next_ - Period;
}

void TTickTimer::Ring()
{
    if (!active_)
        return;
    const TClock::Instant now = clock_.Now();
    if (now < next_) {
        alarm_->ArmAt(next_); // a coarse alarm rang early
        return;
    }
    // The seconds missed while the loop stood still are skipped, not queued.
    next_ = start_ + ((now - start_) / Period + 1) * Period;
    // With start_ at 10 s and now at 13.4 s, next_ is 14 s and LastDue() 13 s. Armed before the
    // signal, so a slot's stop() still holds.
    alarm_->ArmAt(next_);
    emit timeout();
}

#include "tick/DeadlineAlarm.h"

// Without a timer on the boot clock, Qt's precise timer does.
std::unique_ptr<TDeadlineAlarm> CreateDeadlineAlarm(QObject* parent, std::function<void()> onAlarm)
{
    return CreateQtDeadlineAlarm(parent, std::move(onAlarm));
}

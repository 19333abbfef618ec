/*
 * Turns an instant of the boot clock into a wait for a single-shot Qt timer, measured once, when
 * the alarm is armed.
 */
#include <QTimer>
#include <algorithm>

#include "tick/DeadlineAlarm.h"

namespace {

class TQtDeadlineAlarm : public TDeadlineAlarm {
public:
    TQtDeadlineAlarm(QObject* parent, std::function<void()> onAlarm) : timer_(new QTimer(parent))
    {
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, timer_, std::move(onAlarm));
    }
    // The parent owns the timer as well, so the alarm must be destroyed before its parent.
    ~TQtDeadlineAlarm() override { delete timer_; }

    void ArmAt(TClock::Instant instant) override
    {
        // Rounded up: an alarm never rings before its instant.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(instant - BootClock().Now());
        // 1.2 ms left becomes 2 ms; a negative wait becomes 0 and rings from the event loop.
        timer_->start(std::max(wait, std::chrono::milliseconds(0)));
    }
    void Disarm() override { timer_->stop(); }

private:
    QTimer* timer_;
};

} // namespace

std::unique_ptr<TDeadlineAlarm> CreateQtDeadlineAlarm(QObject* parent, std::function<void()> onAlarm)
{
    return std::make_unique<TQtDeadlineAlarm>(parent, std::move(onAlarm));
}

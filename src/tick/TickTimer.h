#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "countdown/Clock.h"
#include "tick/DeadlineAlarm.h"

// The window's one-second tick. It fires at start + 1 s, + 2 s, ... on the
// boot clock: a late tick does not push back the ones after it, and after a
// stall or a suspend it fires once, at once, then keeps the old phase.
class TTickTimer : public QObject {
    Q_OBJECT

public:
    using TAlarmMaker =
        std::function<std::unique_ptr<TDeadlineAlarm>(QObject* parent, std::function<void()> onAlarm)>;

    // The clock and the alarm are the boot clock's unless a test scripts them.
    explicit TTickTimer(QObject* parent, const TClock& clock = BootClock(),
                        const TAlarmMaker& makeAlarm = CreateDeadlineAlarm);
    ~TTickTimer() override;

    // Starts the seconds from now; a running timer keeps its phase.
    void start();
    void stop();
    bool isActive() const { return active_; }
    // The whole second the latest timeout stands for, on the timer's clock:
    // a late tick fires after it, never before.
    TClock::Instant LastDue() const;

signals:
    void timeout();

private:
    void Ring();

    const TClock& clock_;
    std::unique_ptr<TDeadlineAlarm> alarm_;
    bool active_ = false;
    TClock::Instant start_{};
    TClock::Instant next_{};
};

#include <QSocketNotifier>
#include <cstdint>

#include <sys/timerfd.h>
#include <unistd.h>

#include "tick/DeadlineAlarm.h"

namespace {

// A timerfd on CLOCK_BOOTTIME with absolute instants: it counts the time
// asleep, and it wakes the loop as close to the instant as the kernel can.
class TTimerFdAlarm : public TDeadlineAlarm {
public:
    TTimerFdAlarm(int fd, QObject* parent, std::function<void()> onAlarm)
        : fd_(fd), notifier_(new QSocketNotifier(fd, QSocketNotifier::Read, parent)), onAlarm_(std::move(onAlarm))
    {
        QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { Ring(); });
    }
    ~TTimerFdAlarm() override
    {
        delete notifier_;
        close(fd_);
    }

    void ArmAt(TClock::Instant instant) override { Set(instant); }
    void Disarm() override { Set(TClock::Instant::zero()); }

private:
    // Instant zero disarms.
    void Set(TClock::Instant instant)
    {
        itimerspec setting{};
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(instant);
        setting.it_value.tv_sec = static_cast<time_t>(seconds.count());
        setting.it_value.tv_nsec = static_cast<long>((instant - seconds).count());
        timerfd_settime(fd_, TFD_TIMER_ABSTIME, &setting, nullptr);
    }
    void Ring()
    {
        std::uint64_t expirations = 0;
        if (read(fd_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations))
            return; // disarmed or re-armed since it rang
        onAlarm_();
    }

    int fd_;
    QSocketNotifier* notifier_;
    std::function<void()> onAlarm_;
};

} // namespace

std::unique_ptr<TDeadlineAlarm> CreateDeadlineAlarm(QObject* parent, std::function<void()> onAlarm)
{
    const int fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return CreateQtDeadlineAlarm(parent, std::move(onAlarm));
    return std::make_unique<TTimerFdAlarm>(fd, parent, std::move(onAlarm));
}

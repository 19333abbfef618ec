// Linked into the program only for the benchmarks: the pixels bench pairs
// each stamped second with the frame of the window that shows it.
#include "TickStamp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <cstdio>

#include "countdown/Clock.h"
#include "tick/TickTimer.h"

namespace {

long long Nanoseconds(TClock::Instant instant)
{
    return static_cast<long long>(instant.count());
}

// Waits for the main window, then stamps each tick of its tmr1.
class TTickWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* timer = watched->findChild<TTickTimer*>(QStringLiteral("tmr1"));
            auto* digits = watched->findChild<QLabel*>(QStringLiteral("lbl1"));
            if (timer && digits) {
                QCoreApplication::instance()->removeEventFilter(this);
                // Connected after the window's own handler: it runs once the
                // digits hold the new number.
                connect(timer, &TTickTimer::timeout, this, [timer, digits] { Stamp(*timer, *digits); });
            }
        }
        return false;
    }

private:
    static void Stamp(const TTickTimer& timer, const QLabel& digits)
    {
        const TClock::Instant handled = BootClock().Now();
        const qreal ratio = digits.devicePixelRatioF();
        const QPoint at = digits.mapTo(digits.window(), QPoint(0, 0));
        std::fprintf(stderr, "%s %lld %lld %d %d %d %d\n", TickStamp::Tag, Nanoseconds(timer.LastDue()),
                     Nanoseconds(handled), qRound(at.x() * ratio), qRound(at.y() * ratio),
                     qRound(digits.width() * ratio), qRound(digits.height() * ratio));
        std::fflush(stderr);
    }
};

// Runs inside the application's constructor, before any window exists.
void WatchTicks()
{
    if (qEnvironmentVariableIntValue(TickStamp::Switch) != 1)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new TTickWatch(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchTicks)

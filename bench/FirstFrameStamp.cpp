// Linked into a program only for the benchmarks: the benchmark compares the
// stamp with the moment it started the program.
#include "FirstFrameStamp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

class TFirstFrameWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: it runs once this frame has been painted and flushed.
            QMetaObject::invokeMethod(
                this, [this] { Stamp(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Stamp()
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(stderr, "%s %lld\n", FirstFrameStamp::Tag,
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stderr);
        deleteLater();
    }
};

// Runs inside the application's constructor, before any window exists.
void WatchForFirstFrame()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new TFirstFrameWatch(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForFirstFrame)

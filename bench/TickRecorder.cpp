#include "TickRecorder.h"

#include <QLabel>
#include <QTimer>
#include <QTimerEvent>

TTickRecorder::TTickRecorder(QTimer& timer, const QLabel& digits, const QString& lastText,
                             std::function<void()> atEnd)
    : timer_(timer), digits_(digits), lastText_(lastText), atEnd_(std::move(atEnd))
{
    // The filter sees the timer event before QTimer hands it to any slot.
    timer_.installEventFilter(this);
    // Connected after the window's own handler, so it runs once that is done.
    connect(&timer_, &QTimer::timeout, this, [this] { AfterHandlers(); });
}

bool TTickRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &timer_ && event->type() == QEvent::Timer &&
        static_cast<QTimerEvent*>(event)->timerId() == timer_.timerId())
        ticks_.push_back({TBenchClock::now(), {}});
    return false;
}

void TTickRecorder::AfterHandlers()
{
    if (ticks_.empty())
        return;
    ticks_.back().shown = digits_.text();
    if (ticks_.back().shown == lastText_)
        atEnd_();
}

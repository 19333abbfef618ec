#include "TickRecorder.h"

#include <QLabel>

#include "tick/TickTimer.h"

TTickRecorder::TTickRecorder(TTickTimer& timer, const QLabel& digits, const QString& lastText,
                             std::function<void()> atEnd)
    : digits_(digits), lastText_(lastText), atEnd_(std::move(atEnd))
{
    // Connected after the window's own handler, so it runs once that is done.
    connect(&timer, &TTickTimer::timeout, this, [this] { AfterHandlers(); });
}

void TTickRecorder::AfterHandlers()
{
    ticks_.push_back({TBenchClock::now(), digits_.text()});
    if (ticks_.back().shown == lastText_)
        atEnd_();
}

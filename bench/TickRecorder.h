#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

class QLabel;
class TTickTimer;

using TBenchClock = std::chrono::steady_clock;

// One tick of the window: when its handler was done, and what the digits
// showed then.
struct TTick {
    TBenchClock::time_point entry;
    QString shown;
};

// Watches the window's tick timer and the label its handler changes.
class TTickRecorder : public QObject {
public:
    // atEnd runs after the tick that shows `lastText`.
    TTickRecorder(TTickTimer& timer, const QLabel& digits, const QString& lastText, std::function<void()> atEnd);

    const std::vector<TTick>& Ticks() const { return ticks_; }

private:
    void AfterHandlers();

    const QLabel& digits_;
    QString lastText_;
    std::function<void()> atEnd_;
    std::vector<TTick> ticks_;
};

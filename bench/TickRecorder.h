#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

class QLabel;
class QTimer;

using TBenchClock = std::chrono::steady_clock;

// One timeout of the watched timer: when it was delivered, before any
// handler ran, and what the digits showed once the handlers were done.
struct TTick {
    TBenchClock::time_point entry;
    QString shown;
};

// Watches a timer of the window and the label its handler changes.
class TTickRecorder : public QObject {
public:
    // atEnd runs after the tick that shows `lastText`.
    TTickRecorder(QTimer& timer, const QLabel& digits, const QString& lastText, std::function<void()> atEnd);

    const std::vector<TTick>& Ticks() const { return ticks_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AfterHandlers();

    QTimer& timer_;
    const QLabel& digits_;
    QString lastText_;
    std::function<void()> atEnd_;
    std::vector<TTick> ticks_;
};

#pragma once

#include <QElapsedTimer>

// Counts events in the current second; says when there are too many.
class TRateWindow {
public:
    explicit TRateWindow(int perSecond) : perSecond_(perSecond) { second_.start(); }

    // Counts one; false when it is over the rate.
    bool Take()
    {
        if (second_.hasExpired(1000)) {
            second_.restart();
            count_ = 0;
        }
        return ++count_ <= perSecond_;
    }

private:
    int perSecond_;
    int count_ = 0;
    QElapsedTimer second_;
};

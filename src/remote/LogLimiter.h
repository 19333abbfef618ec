#pragma once

#include <QElapsedTimer>
#include <string>

// Lines to stderr, a few a minute at most: an attack must not fill the
// teacher's log or cost the server more than the attack does.
class TLogLimiter {
public:
    explicit TLogLimiter(int linesPerMinute = 10);

    void Line(const std::string& text);
    // A line that is always written, however many others came: who was let
    // in to steer the timer, or refused.
    static void Always(const std::string& text);

private:
    int linesPerMinute_;
    int written_ = 0;
    int left_ = 0;
    QElapsedTimer minute_;
};

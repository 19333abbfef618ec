/*
 * Writes lines to stderr, counting the limited ones in windows of at least a minute and dropping
 * those over the quota.
 */
#include "remote/LogLimiter.h"

#include <cstdio>

TLogLimiter::TLogLimiter(int linesPerMinute) : linesPerMinute_(linesPerMinute)
{
    minute_.start();
}

void TLogLimiter::Line(const std::string& text)
{
    // Checked only when a line comes, so the number left out is reported just before the next one.
    if (minute_.hasExpired(60'000)) {
        if (left_ > 0)
            std::fprintf(stderr, "kelvo-timer: remote: %d more like these left out\n", left_);
        minute_.restart();
        written_ = 0;
        left_ = 0;
    }
    if (written_ >= linesPerMinute_) {
        ++left_;
        return;
    }
    ++written_;
    std::fprintf(stderr, "kelvo-timer: remote: %s\n", text.c_str());
}

void TLogLimiter::Always(const std::string& text)
{
    std::fprintf(stderr, "kelvo-timer: remote: %s\n", text.c_str());
}

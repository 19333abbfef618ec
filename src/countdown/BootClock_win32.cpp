#include <windows.h>

#include "countdown/Clock.h"

namespace {

// GetTickCount64 counts the time asleep too, unlike QueryUnbiasedInterruptTime.
class TBootClock : public TClock {
public:
    Instant Now() const override { return std::chrono::milliseconds(GetTickCount64()); }
};

} // namespace

const TClock& BootClock()
{
    static const TBootClock clock;
    return clock;
}

#include <windows.h>

#include "wakelock/ScreenWakeLock.h"

namespace {

// The thread's execution state keeps the display on until it is cleared.
class TWin32ScreenWakeLock : public TScreenWakeLock {
public:
    ~TWin32ScreenWakeLock() override { Release(); }
    void Hold(QWindow* /*shown*/) override { SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED); }
    void Release() override { SetThreadExecutionState(ES_CONTINUOUS); }
};

} // namespace

std::unique_ptr<TScreenWakeLock> CreateScreenWakeLock()
{
    return std::make_unique<TWin32ScreenWakeLock>();
}

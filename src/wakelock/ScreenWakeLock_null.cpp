/*
 * A lock that ignores both calls, so callers can use it like any other.
 */
#include "wakelock/Backends.h"

namespace {

class TNullScreenWakeLock : public TScreenWakeLock {
public:
    void Hold(QWindow* /*shown*/) override {}
    void Release() override {}
};

} // namespace

std::unique_ptr<TScreenWakeLock> CreateNullScreenWakeLock()
{
    return std::make_unique<TNullScreenWakeLock>();
}

#include "RestoreGuard.h"

// No guardian process on this platform.
std::unique_ptr<TRestoreGuard> CreateRestoreGuard()
{
    return nullptr;
}

#pragma once

#include <memory>
#include <string>

#include "display/RestoreGuard.h"

// The guard over the guardian program at guardianPath. A guardian that cannot
// be started is reported once on standard error; the program runs on.
std::unique_ptr<TRestoreGuard> CreateGuardianLink(const std::string& guardianPath);

// The guardian program installed beside this program's executable; empty
// when that cannot be found.
std::string GuardianBesideProgram();

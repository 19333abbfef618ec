#pragma once

#include <memory>
#include <string>

#include "display/RestoreGuard.h"

// The guard over the guardian program at guardianPath. A guardian that cannot
// be started is reported once on standard error; the program runs on.
std::unique_ptr<TRestoreGuard> CreateGuardianLink(const std::string& guardianPath);

// Says on standard error that the guardian at guardianPath cannot be started,
// and what that means for the screen.
void ReportGuardianNotStarted(const std::string& guardianPath, const char* reason);

// The guardian program installed beside this program's executable; empty
// when that cannot be found.
std::string GuardianBesideProgram();

#include "ui/platform/QuitOnSignals.h"

// Windows ends a program through its window messages; nothing to catch.
void QuitOnTerminationSignals(QCoreApplication&) {}

bool TerminationRequested()
{
    return false;
}

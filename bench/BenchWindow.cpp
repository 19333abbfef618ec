/*
 * Puts the real window over a null display and shows it maximized on construction.
 */
#include "BenchWindow.h"

#include "display/NullDisplay.h"

TBenchWindow::TBenchWindow(const std::string& configPath)
    : display_(CreateNullDisplay()), screenModes_(*display_, noGuard_),
      form_({dialogs_, cues_, screenModes_, configPath})
{
    dialogs_.SetOwner(&form_);
    form_.showMaximized();
}

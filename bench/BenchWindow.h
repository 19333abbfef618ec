#pragma once

#include <memory>
#include <string>

#include "display/Display.h"
#include "display/ScreenModeSwitcher.h"
#include "sound/SoundCues.h"
#include "ui/dialogs/QtDialogs.h"
#include "ui/window/Unit1.h"

// The real window with the program's own services (Qt's dialogs, the SDL
// cues, no screen mode changes), shown maximized.
class TBenchWindow {
public:
    explicit TBenchWindow(const std::string& configPath);

    TForm1& Form() { return form_; }

private:
    TQtDialogs dialogs_;
    TSoundCues cues_;
    std::unique_ptr<TDisplay> display_;
    TNullRestoreGuard noGuard_;
    TScreenModeSwitcher screenModes_;
    TForm1 form_;
};

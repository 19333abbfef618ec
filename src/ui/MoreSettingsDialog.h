#pragma once

#include <optional>

#include "countdown/CountState.h"

class QWidget;

// "更多设置": overtime and the digits' format, as the platform lays out a
// dialog (Enter confirms, ESC cancels, Alt and the underlined letter moves
// to a control). Nothing when cancelled.
std::optional<TCountOptions> AskMoreSettings(QWidget* owner, const TCountOptions& current);

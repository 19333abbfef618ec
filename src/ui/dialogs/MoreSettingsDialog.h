#pragma once

#include <optional>

#include "countdown/CountState.h"

class QWidget;

// "更多设置": overtime, the digits' format as the platform lays out a
// dialog (Enter confirms, ESC cancels, Alt and the underlined letter moves
// to a control), the warning stages one row each, the start and end line
// and its extra times. Nothing when cancelled; throws EConvertError when a
// row is no stage or an extra time no whole percent from 1 to 200.
std::optional<TCountOptions> AskMoreSettings(QWidget* owner, const TCountOptions& current);

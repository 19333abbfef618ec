#pragma once

#include <optional>

#include "countdown/CountState.h"

class QWidget;

// "更多设置": overtime, the digits' format as the platform lays out a
// dialog (Enter confirms, ESC cancels, Alt and the underlined letter moves
// to a control), and the warning stages one row each. Nothing when
// cancelled; throws EConvertError when a row is no stage.
std::optional<TCountOptions> AskMoreSettings(QWidget* owner, const TCountOptions& current);

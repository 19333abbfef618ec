#pragma once

#include <string>
#include <vector>

#include "countdown/CountState.h"

// The warning stages as one line, as config.ini keeps them: each stage
// "seconds,#rrggbb,cue,text" (the seconds may be read as "M:SS", they are
// written as seconds) with cue 0 for none, 1 the tick's, 2 the last
// seconds', 3 the end's; stages apart by ";". The text is all after the
// third comma, so it may hold commas but no ";".
std::string StagesText(const std::vector<TWarningStage>& stages);

// An empty line is no stages. Throws EConvertError naming the line when a
// stage is not of that form.
std::vector<TWarningStage> ParseStages(const std::string& line);

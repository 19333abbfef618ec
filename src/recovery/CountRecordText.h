#pragma once

#include <optional>
#include <string>

#include "recovery/CountRecord.h"

// The record as the state file holds it: UTF-8, one key=value a line, the
// first line version=1. Texts hold no line end (config.ini gave them).
std::string CountRecordText(const TCountRecord& record);

// Nothing unless the text is exactly such a record, of this version, with
// values a count can have: a damaged, truncated or newer file is not
// trusted in part.
std::optional<TCountRecord> ParseCountRecord(const std::string& text);

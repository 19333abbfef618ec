#pragma once

#include <string>
#include <string_view>

// Plays a scenario over the private-profile rules and checks each step with
// ReadViolation and WriteViolation. The scenario is the file's bytes, then
// operations, each after a NUL byte: "section|key|value" writes (the value
// may hold further '|'), "section|key" or "section" reads. Steps play
// until they have gone over 1 KiB of file in all (the first always plays).
// Returns the first violation with the step that broke it; empty when all
// hold.
std::string RunProfileScenario(std::string_view scenario);

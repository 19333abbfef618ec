#pragma once

#include <string>

enum class TFileKind { Missing, Regular, Other };

// What is at path: nothing, a regular file, or something else (a folder, or
// an entry the system will not describe).
TFileKind FileKindAt(const std::string& path);

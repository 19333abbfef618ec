#pragma once

#include <string>
#include <string_view>

// Puts bytes in place of the file at path in one step, so that a crash or a
// full disk leaves either the old file or the new one, never a part. The
// new file keeps the old one's permissions. False when the system refused;
// the old file is then untouched and nothing is left behind.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

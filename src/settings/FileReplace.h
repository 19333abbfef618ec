#pragma once

#include <string>
#include <string_view>

// Puts bytes in place of the file at path in one step, so that a crash or a
// full disk leaves either the old file or the new one, never a part. The
// new file keeps the old one's owner, group and permissions. A folder that
// takes no new files, or a file whose owner or group the writer may not
// give a new file, gets the file rewritten where it is instead. A file the
// user may not write, or one marked read-only, is refused. False when the
// system refused; nothing is left behind, and the old file is untouched
// unless a rewrite in place failed part way.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

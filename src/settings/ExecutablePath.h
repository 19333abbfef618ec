#pragma once

#include <string>

// The folder of the running program's own file, ending in a path separator;
// empty when the system cannot tell.
std::string ExecutableDirectory();

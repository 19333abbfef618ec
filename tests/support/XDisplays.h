#pragma once

#include <string>

// True when the X display ":N" accepts a client now.
bool AcceptsClients(const std::string& name);

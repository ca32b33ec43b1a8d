#pragma once

#include <optional>
#include <string>

#include "terminal/TerminalProfile.h"

namespace cnf::e2e {

// The capabilities of term as the program reads them from terminfo, for a
// locale with or without UTF-8; nothing when the system has no entry for term.
std::optional<TerminalCapabilities> ReadCapabilities(const std::string& term, bool utf8,
                                                     bool noColour);

}  // namespace cnf::e2e

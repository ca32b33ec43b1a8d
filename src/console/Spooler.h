#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cnf {

// Hands one page of CP437 text to the system's print spooler (lp, found
// through PATH, run without a shell), converted to UTF-8 on its standard input.
// Returns nothing once lp has taken the page, else the reason as one line of
// CP437 text: lp's own first message line, or what kept it from starting.
std::optional<std::string> SpoolPage(std::string_view page);

}  // namespace cnf

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cnf {

// Hands one page of CP437 text to the system's print spooler (lp), converted
// to UTF-8. Returns lp's own reason when it is missing or fails.
std::optional<std::string> SpoolPage(std::string_view page);

}  // namespace cnf

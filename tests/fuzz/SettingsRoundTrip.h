#pragma once

#include <string>
#include <string_view>

namespace cnf::fuzz {

// Reads bytes as a settings file, writes the table and reads it again. Returns
// the first broken promise ("" when all hold): the second read equals the
// first, writing is stable, and no value holds a CR or an LF.
std::string CheckSettingsRoundTrip(std::string_view bytes);

}  // namespace cnf::fuzz

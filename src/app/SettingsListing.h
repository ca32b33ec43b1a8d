#pragma once

#include <string>
#include <string_view>

#include "editors/Program.h"
#include "settings/SettingsTable.h"

namespace cnf {

// Letter D: asks for the printer to be made ready and prints every setting on one page.
// Esc cancels while the page is being printed. When the printer refuses the
// page or printing is given up, the reason is shown until a key is pressed.
void PrintSettingsList(Program& program);

// The printed list: 64 CP437 lines, each ended by LF but the last, a lone form
// feed; the title carries date (mm-dd-yyyy).
std::string SettingsListingPage(const SettingsTable& settings, std::string_view date);

}  // namespace cnf

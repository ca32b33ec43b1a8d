#pragma once

#include <string_view>

#include "editors/Program.h"

namespace cnf {

// The main menu: draws itself, waits for a letter and runs the selection, for
// ever; the run ends only through SaveAndExit (F10) or ResetToDefaults (R).
[[noreturn]] void MainMenu(Program& program);
// F10: the saving notice, all settings written, then the invoicing program.
// When the file cannot be written the operator is told why, and it returns
// to the menu with every edit kept.
void SaveAndExit(Program& program);
// R: deletes the settings file, says so, waits for a key and starts the
// invoicing program without saving. When the file cannot be deleted the
// operator is told why, and it returns to the menu.
void ResetToDefaults(Program& program);
// settingsState tells, should the start fail, what became of the settings.
[[noreturn]] void ExitToInvoicing(Program& program, std::string_view settingsState);

}  // namespace cnf

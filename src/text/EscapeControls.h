#pragma once

#include <string>
#include <string_view>

namespace cnf {

// Text in the locale's character set made safe to reach a terminal: every
// control character but tab (C0, DEL, C1), and every byte the locale cannot
// read as a character, is written as \xNN, one for each of its bytes; all else
// stays as it is. A setting's bytes could otherwise move the cursor, retitle
// the window or write to the clipboard.
std::string EscapeControls(std::string_view text);

}  // namespace cnf

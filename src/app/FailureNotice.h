#pragma once

#include <string_view>

#include "console/Console.h"

namespace cnf {

// The red panel notices stand on: a frame over rows 7 to 13, columns 5 to 75,
// wider than anything behind it, and a blank interior; the notice's colour is
// left current for its lines, which CenterText puts on rows 8 to 12.
void DrawNoticePanel(Console& console);

// A red panel over the middle of the screen: a title, the system's reason,
// two lines of advice; then the tone, and the next key dismisses it. Returns
// that key, for notices whose advice offers a choice.
Key ShowFailureNotice(Console& console, std::string_view title, std::string_view reason,
                      std::string_view advice, std::string_view advice2);

}  // namespace cnf

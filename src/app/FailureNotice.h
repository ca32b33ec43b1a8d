#pragma once

#include <string_view>

#include "console/Console.h"

namespace cnf {

// A red panel over the middle of the screen: a title, the system's reason,
// two lines of advice; then the tone, and the next key dismisses it.
void ShowFailureNotice(Console& console, std::string_view title, std::string_view reason,
                       std::string_view advice, std::string_view advice2);

}  // namespace cnf

#pragma once

#include <string>
#include <string_view>

#include "console/Console.h"

namespace cnf {

// Waits for one key of the allowed set (upper-case letters, possibly the
// carriage return), refusing every other key with ErrorBuzz. Esc, F1 and F10
// end the choice whatever the set (keyResult 27, -59, -68, lastKey the key).
// An accepted key is upper-cased, echoed at the cursor, left in lastKey, and
// keyResult is 0. On the "YN" + Enter question, Enter answers "Y".
void ChooseKey(Console& console, std::string_view allowed, std::string& lastKey, int& keyResult);

}  // namespace cnf

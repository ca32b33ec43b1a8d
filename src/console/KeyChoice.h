#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/Console.h"

namespace cnf {

// Whether a question takes the clicks of the screen it is asked on (the
// footer's keys), or only its own: a question drawn over another screen.
enum class ScreenClicks : bool { kTaken, kIgnored };

// Waits for one key of the allowed set (upper-case letters, possibly the
// carriage return), refusing every other key with ErrorBuzz, and returns it.
// Esc, F1 and F10 end the choice whatever the set, and are returned as they
// are. An accepted key is upper-cased and echoed at the cursor. On the "YN" +
// Enter question, Enter answers "Y". A left click on one of targets (or of
// the screen's) is the key of that target.
Key ChooseKey(Console& console, std::string_view allowed, std::span<const ClickTarget> targets = {},
              ScreenClicks screen = ScreenClicks::kTaken);

}  // namespace cnf

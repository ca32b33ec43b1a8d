#include "console/KeyChoice.h"

#include <string>
#include <vector>

#include "console/Keys.h"
#include "console/ScreenPrimitives.h"
#include "text/Ascii.h"

namespace cnf {

Key ChooseKey(Console& console, std::string_view allowed, std::span<const ClickTarget> targets,
              ScreenClicks screen) {
  const std::vector<ClickTarget> clicks =
      screen == ScreenClicks::kTaken ? console.WithScreenTargets(targets)
                                     : std::vector<ClickTarget>(targets.begin(), targets.end());
  for (;;) {
    const Key key = console.ReadKey(clicks);
    if (key == key::Esc || key == key::F1 || key == key::F10) return key;
    // Only an ordinary key may answer: a refused key, a paste, any other
    // extended key never does, whatever its code or text.
    const char answer = AsciiUpper(key.Character());
    if (!key.IsCharacter() || allowed.find(answer) == std::string_view::npos) {
      ErrorBuzz(console);
      continue;
    }
    const Key chosen(key == key::Enter && allowed == std::string_view("YN\r") ? 'Y' : answer);
    console.Print(std::string(1, chosen.Character()));
    return chosen;
  }
}

}  // namespace cnf

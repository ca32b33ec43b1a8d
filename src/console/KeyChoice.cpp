#include "console/KeyChoice.h"

#include <vector>

#include "console/FieldEditor.h"
#include "console/Keys.h"
#include "console/ScreenPrimitives.h"
#include "text/Ascii.h"

namespace cnf {

void ChooseKey(Console& console, std::string_view allowed, std::string& lastKey, int& keyResult,
               std::span<const ClickTarget> targets, ScreenClicks screen) {
  const std::vector<ClickTarget> clicks =
      screen == ScreenClicks::kTaken ? console.WithScreenTargets(targets)
                                     : std::vector<ClickTarget>(targets.begin(), targets.end());
  keyResult = kResultAccepted;
  for (;;) {
    lastKey = console.ReadKey(clicks);
    if (lastKey == key::Esc) {
      keyResult = kResultEsc;
      return;
    }
    if (lastKey == key::F1) {
      keyResult = kResultF1;
      return;
    }
    if (lastKey == key::F10) {
      keyResult = kResultF10;
      return;
    }
    // A refused key or a paste is never an answer, whatever its bytes.
    if (key::IsRefused(lastKey) || key::IsPaste(lastKey)) {
      ErrorBuzz(console);
      continue;
    }
    UpperCaseLetters(lastKey);
    if (lastKey.empty() || allowed.find(lastKey) == std::string_view::npos) {
      ErrorBuzz(console);
      continue;
    }
    if (lastKey == key::Enter && allowed == std::string_view("YN\r")) lastKey = "Y";
    console.Print(lastKey);
    return;
  }
}

}  // namespace cnf

#pragma once

#include <array>
#include <string_view>

#include "console/ScreenPrimitives.h"
#include "editors/Program.h"

namespace cnf {

// One of the two screens that switch a sales-tax rule with the letter A (never
// taxed, "FALSE") or B (taxed, "TRUE"). The texts are centred by their full
// length, trailing blanks included.
struct TaxRuleScreen {
  struct Frame {
    int top, left, bottom, right;
  };
  Frame titleFrame;
  Frame mainFrame;
  std::string_view title;  // centred on row 3
  std::array<ScreenLine, 5> explanation;
  std::array<ScreenLine, 2> options;  // A, then B
  int promptRow;
  int entry;  // the SettingsTable entry that holds "TRUE" or "FALSE"
};

// Draws the screen and waits for one key: A stores "FALSE", B "TRUE"; Esc, F1
// and F10 return with the entry unchanged.
void RunTaxRuleScreen(Program& program, const TaxRuleScreen& screen);

}  // namespace cnf

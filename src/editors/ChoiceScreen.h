#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "console/Palette.h"
#include "console/ScreenPrimitives.h"

namespace cnf {

// The paper and envelope screens: one frame holding a title, a yellow
// explanation, the two lettered options and the question that waits for the
// letter. Every text is centred by its full length, trailing blanks included.
struct ChoiceScreen {
  int frameRight;          // the frame spans rows 2-23 from column 5
  std::string_view title;  // on row 4
  std::span<const ScreenLine> explanation;
  std::array<ScreenLine, 2> options;  // A, then B
  ScreenLine question;
  Colour questionColour;
};

// Draws the screen and leaves the prompt colour current, with the cursor just
// after the question, where the chosen letter is echoed.
void DrawChoiceScreen(Console& console, const ChoiceScreen& screen);
// The screen's click targets: each option, and the letters of the question.
std::vector<ClickTarget> ChoiceTargets(const ChoiceScreen& screen);

}  // namespace cnf

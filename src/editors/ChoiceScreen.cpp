/*
 * Draws a two-option choice screen from a ChoiceScreen description and builds its mouse targets
 * from the same rows and texts, so clicks fall where the text was drawn.
 */
#include "editors/ChoiceScreen.h"

namespace cnf {

void DrawChoiceScreen(Console& console, const ChoiceScreen& screen) {
  BeginScreen(console);
  DrawBox(console, 2, 5, 23, screen.frameRight);
  console.SetColour(colour::kTitle);
  CenterText(console, 4, screen.title);
  console.SetColour(colour::kExplanation);
  for (const ScreenLine& line : screen.explanation) CenterText(console, line.row, line.text);
  console.SetColour(colour::kOption);
  for (const ScreenLine& line : screen.options) CenterText(console, line.row, line.text);
  console.SetColour(screen.questionColour);
  CenterText(console, screen.question.row, screen.question.text);
  // Set last, so the letter typed in answer to the question is echoed in the prompt colour.
  console.SetColour(colour::kPrompt);
}

std::vector<ClickTarget> ChoiceTargets(const ChoiceScreen& screen) {
  return WithPromptLetters(CenteredLineTargets(screen.options, "AB"), screen.question.row,
                           screen.question.text);
}

}  // namespace cnf

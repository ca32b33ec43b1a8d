#include "editors/TaxRuleScreen.h"

#include <vector>

#include "console/KeyChoice.h"
#include "console/ScreenPrimitives.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr std::string_view kPrompt = "ENTER YOUR SELECTION (A/B): ";
constexpr int kTitleRow = 3;

}  // namespace

void RunTaxRuleScreen(Program& program, const TaxRuleScreen& screen) {
  Console& console = program.console;
  BeginScreen(console, colour::kMenuBorder);
  const auto& title = screen.titleFrame;
  DrawBox(console, title.top, title.left, title.bottom, title.right);
  const auto& body = screen.mainFrame;
  DrawBox(console, body.top, body.left, body.bottom, body.right);

  // The title stands in the yellow of the explanation below it.
  console.SetColour(colour::kExplanation);
  CenterText(console, kTitleRow, screen.title);
  for (const auto& line : screen.explanation) CenterText(console, line.row, line.text);
  console.SetColour(colour::kOption);
  for (const auto& line : screen.options) CenterText(console, line.row, line.text);
  console.SetColour(colour::kQuestion);
  CenterText(console, screen.promptRow, kPrompt);

  // The choice ends only on A, B, Esc, F1 or F10; only A and B change the rule.
  // A click on an option or on a letter of the prompt is that letter.
  ChooseKey(
      program, "AB",
      WithPromptLetters(CenteredLineTargets(screen.options, "AB"), screen.promptRow, kPrompt));
  if (program.LastKey == "A") program.settings[screen.entry] = kFalse;
  if (program.LastKey == "B") program.settings[screen.entry] = kTrue;
}

}  // namespace cnf

/*
 * Shows a framed title and a centred explanation, then opens a single field for the last-line
 * setting. The field sits at row 20, column 1, and opens on what the entry already holds.
 * Afterwards the printed-output menu follows.
 */
#include "editors/LastLine.h"

#include <array>
#include <string>
#include <string_view>

#include "console/ScreenPrimitives.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr const SettingDescription& kLastLine = Describe(setting::kLastLine);

constexpr std::string_view kTitle = "CUSTOMIZED 'LAST PRINTED LINE' ON INVOICE";
// Rows 10 and 16 are skipped, which leaves a blank line between the two paragraphs and before the
// frame's end.
constexpr std::array<ScreenLine, 7> kExplanation = {{
    {8, "This routine allows you to change the last printed line on"},
    {9, "each invoice to whatever you wish to have printed there.  "},
    {11, "Your entry will appear on the invoice EXACTLY as you enter"},
    {12, "it below (no auto-centering). To erase the entire entry,  "},
    {13, "use the Repeat Backspace, or hit 'Home' and then use the  "},
    {14, "Delete Key. Erasing the entire entry will print a 'Blank' "},
    {15, "line on the invoice in place of the entry.                "},
}};

}  // namespace

AfterSelection EditLastLine(Program& program) {
  Console& console = program.console;
  BeginScreen(console);
  DrawBox(console, 2, 10, 4, 70);
  // Each colour is set before the call that draws in it, because CenterText and DrawBox draw in
  // the console's current colour.
  console.SetColour(colour::kTitle);
  CenterText(console, 3, kTitle);
  console.SetColour(colour::kFrame);
  DrawBox(console, 6, 5, 17, 75);
  console.SetColour(colour::kExplanation);
  for (const ScreenLine& line : kExplanation) CenterText(console, line.row, line.text);

  // Whatever key ended the field, the line is kept.
  EditSetting(program, kLastLine, 20, 1, colour::kField);
  // The return value is fixed, so F1, F10, Esc and Enter all lead back to the printed-output menu.
  return AfterSelection::kPrintedOutputMenu;
}

}  // namespace cnf

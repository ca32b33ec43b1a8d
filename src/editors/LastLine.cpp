#include "editors/LastLine.h"

#include <array>
#include <string>
#include <string_view>

#include "console/FieldEditor.h"
#include "console/ScreenPrimitives.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr const SettingDescription& kLastLine = Describe(setting::kLastLine);

constexpr std::string_view kTitle = "CUSTOMIZED 'LAST PRINTED LINE' ON INVOICE";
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
  console.SetColour(colour::kTitle);
  CenterText(console, 3, kTitle);
  console.SetColour(colour::kFrame);
  DrawBox(console, 6, 5, 17, 75);
  console.SetColour(colour::kExplanation);
  for (const ScreenLine& line : kExplanation) CenterText(console, line.row, line.text);

  std::string text = program.settings[kLastLine.entry];
  const Field field{.row = 20,
                    .column = 1,
                    .width = kLastLine.width,
                    .characters = kLastLine.rules.typed,
                    .colour = colour::kField};
  EditField(program, field, text);
  // Whatever key ended the field, the line is kept.
  program.settings[kLastLine.entry] = StoreField(kLastLine, text).stored.value_or(text);
  return AfterSelection::kPrintedOutputMenu;
}

}  // namespace cnf

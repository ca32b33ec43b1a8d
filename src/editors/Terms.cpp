#include "editors/Terms.h"

#include <array>
#include <string>
#include <string_view>

#include "console/ScreenPrimitives.h"
#include "editors/FieldColumn.h"
#include "settings/SettingText.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr std::string_view kTitle = " CUSTOMIZE TERMS & CONDITIONS ";
constexpr std::array<std::string_view, 10> kLabels = {
    "Enter New Terms For Selection #1: -------------------------",
    "Enter New Terms For Selection #2: -------------------------",
    "Enter New Terms For Selection #3: -------------------------",
    "Enter New Terms For Selection #4: -------------------------",
    "Enter New Terms For Selection #5: -------------------------",
    "Enter New Terms For Selection #6: -------------------------",
    "Enter New Terms For Selection #7: -------------------------",
    "Enter New Terms For Selection #8: -------------------------",
    "Enter New Terms For Selection #9: -------------------------",
    "Enter New Terms For Selection 10: -------------------------",
};

constexpr const SettingDescription& kTerm = Describe(setting::kTerms1);

// Term k (1 to 10) is edited on row k + 7.
constexpr FieldColumn kTermsColumn{.firstEntry = setting::kTerms1,
                                   .count = setting::kTermsCount,
                                   .firstRow = 8,
                                   .column = 46,
                                   .width = kTerm.width,
                                   .colour = colour::kField,
                                   .trimTrailingBlanks = kTerm.trimTrailing};

void DrawScreen(Program& program) {
  Console& console = program.console;
  BeginScreen(console);
  DrawBox(console, 2, 24, 4, 58);
  PrintAt(console, 3, 26, colour::kTitle, kTitle);
  DrawBox(console, 7, 9, 18, 73);
  int row = kTermsColumn.firstRow;
  for (auto label : kLabels) PrintAt(console, row++, 12, colour::kLabel, label);

  ShowColumnValues(program, kTermsColumn);
}

}  // namespace

void CustomizeTerms(Program& program) {
  DrawScreen(program);
  if (!EditFieldColumn(program, kTermsColumn)) return;

  // A completed pass leaves every term in upper case, blank-padded to the field's width.
  for (int i = kTermsColumn.firstEntry; i < kTermsColumn.firstEntry + kTermsColumn.count; ++i) {
    if (Describe(i).upperCase) UpperCaseLetters(program.settings[i]);
    if (Describe(i).padded) program.settings[i].resize(kTermsColumn.width, ' ');
  }
}

}  // namespace cnf

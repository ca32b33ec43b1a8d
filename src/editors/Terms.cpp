#include "editors/Terms.h"

#include <array>
#include <string>
#include <string_view>

#include "console/ScreenPrimitives.h"
#include "editors/FieldColumn.h"
#include "settings/SettingText.h"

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

// Term k (1 to 10) is entry k + 19, edited on row k + 7.
constexpr int kFirstEntry = 20;
constexpr int kLastEntry = 29;
constexpr int kRowOffset = -12;
constexpr int kFieldColumn = 46;
constexpr std::size_t kTermWidth = 25;

void DrawScreen(Program& program) {
  Console& console = program.console;
  console.SetColour(15, 1);
  console.Clear();
  DrawFooter(console);
  DrawBox(console, 2, 24, 4, 58);
  PrintAt(console, 3, 26, 15, kTitle);
  DrawBox(console, 7, 9, 18, 73);
  int row = kFirstEntry + kRowOffset;
  for (auto label : kLabels) PrintAt(console, row++, 12, 14, label);

  // A longer term would not fit the field; it is cut even if nothing is edited.
  for (int entry = kFirstEntry; entry <= kLastEntry; ++entry) {
    std::string& term = program.settings[entry];
    if (term.size() > kTermWidth) term.resize(kTermWidth);
    PrintAt(console, entry + kRowOffset, kFieldColumn, 15, TrimTrailingBlanks(term));
  }
}

}  // namespace

void CustomizeTerms(Program& program) {
  DrawScreen(program);
  const FieldColumn terms{kFirstEntry,  kLastEntry - kFirstEntry + 1, kFirstEntry + kRowOffset,
                          kFieldColumn, static_cast<int>(kTermWidth), 14,
                          true};
  if (!EditFieldColumn(program, terms)) return;

  // A completed pass leaves every term in upper case, blank-padded to the field's width.
  for (int i = kFirstEntry; i <= kLastEntry; ++i) {
    UpperCaseLetters(program.settings[i]);
    program.settings[i].resize(kTermWidth, ' ');
  }
}

}  // namespace cnf

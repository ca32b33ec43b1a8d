#include "editors/SalesCategories.h"

#include <array>
#include <string>
#include <string_view>

#include "console/ScreenPrimitives.h"
#include "editors/FieldColumn.h"
#include "settings/SettingText.h"

namespace cnf {
namespace {

constexpr std::string_view kTitle = " RENAME ALL SALES CATEGORIES ";
constexpr std::array<std::string_view, 11> kLabels = {
    "Enter New Name For Sales Category #1: -----------",
    "Enter New Name For Sales Category #2: -----------",
    "Enter New Name For Sales Category #3: -----------",
    "Enter New Name For Sales Category #4: -----------",
    "Enter New Name For Sales Category #5: -----------",
    "Enter New Name For Sales Category #6: -----------",
    "Enter New Name For Sales Category #7: -----------",
    "Enter New Name For Sales Category #8: -----------",
    "Enter New Name For Sales Category #9: -----------",
    "Enter New Name For Sales Category 10: -----------",
    "Enter New Name For 'LABOR CHRGS'....: -----------",
};

// Entry i (1 to 11) is edited on row i + 7.
constexpr int kFirstEntry = 1;
constexpr int kLastEntry = 11;
constexpr int kRowOffset = 7;
constexpr int kFieldColumn = 54;
constexpr std::size_t kNameWidth = 11;

void DrawScreen(Program& program) {
  Console& console = program.console;
  console.SetColour(15, 1);
  console.Clear();
  DrawFooter(console);
  DrawBox(console, 2, 24, 4, 56);
  PrintAt(console, 3, 25, 15, kTitle);
  DrawBox(console, 7, 12, 19, 68);
  int row = kFirstEntry + kRowOffset;
  for (auto label : kLabels) PrintAt(console, row++, 16, 7, label);

  // A longer name would not fit the field; it is cut even if nothing is edited.
  for (int entry = kFirstEntry; entry <= kLastEntry; ++entry) {
    std::string& name = program.settings[entry];
    if (name.size() > kNameWidth) name.resize(kNameWidth);
    PrintAt(console, entry + kRowOffset, kFieldColumn, 15, TrimTrailingBlanks(name));
  }
}

}  // namespace

void RenameSalesCategories(Program& program) {
  DrawScreen(program);
  const FieldColumn names{kFirstEntry,  kLastEntry - kFirstEntry + 1, kFirstEntry + kRowOffset,
                          kFieldColumn, static_cast<int>(kNameWidth), 14,
                          true};
  if (!EditFieldColumn(program, names)) return;

  // A completed pass leaves every name blank-padded to the field's width.
  for (int i = kFirstEntry; i <= kLastEntry; ++i) program.settings[i].resize(kNameWidth, ' ');
}

}  // namespace cnf

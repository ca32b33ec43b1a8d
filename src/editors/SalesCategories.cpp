#include "editors/SalesCategories.h"

#include <array>
#include <string>
#include <string_view>

#include "console/ScreenPrimitives.h"
#include "editors/FieldColumn.h"
#include "settings/SettingText.h"
#include "settings/SettingsSchema.h"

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

constexpr const SettingDescription& kName = Describe(setting::kCategory1);

// Category i (1 to 11) is edited on row i + 7.
constexpr FieldColumn kNamesColumn{.firstEntry = setting::kCategory1,
                                   .count = setting::kCategoryCount,
                                   .firstRow = 8,
                                   .column = 54,
                                   .width = kName.width,
                                   .colour = colour::kField,
                                   .trimTrailingBlanks = kName.trimTrailing};

void DrawScreen(Program& program) {
  Console& console = program.console;
  BeginScreen(console);
  DrawBox(console, 2, 24, 4, 56);
  PrintAt(console, 3, 25, colour::kTitle, kTitle);
  DrawBox(console, 7, 12, 19, 68);
  int row = kNamesColumn.firstRow;
  for (auto label : kLabels) PrintAt(console, row++, 16, colour::kMenuLine, label);

  ShowColumnValues(program, kNamesColumn);
}

}  // namespace

void RenameSalesCategories(Program& program) {
  DrawScreen(program);
  if (!EditFieldColumn(program, kNamesColumn)) return;

  // A completed pass leaves every name blank-padded to the field's width.
  for (int i = kNamesColumn.firstEntry; i < kNamesColumn.firstEntry + kNamesColumn.count; ++i) {
    if (Describe(i).padded) program.settings[i].resize(kNamesColumn.width, ' ');
  }
}

}  // namespace cnf

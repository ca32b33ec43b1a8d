/*
 * Describes the screen that renames every sales category as constant data and hands it to
 * RunColumnScreen, which draws it and edits the fields, so nothing here holds state. Labels and
 * fields are laid out to meet: each label, printed at column 16, has its dashes at offset 38, so
 * they begin at column 54, where the field of that row is edited.
 */
#include "editors/SalesCategories.h"

#include <array>
#include <string>
#include <string_view>

#include "console/ScreenPrimitives.h"
#include "editors/FieldColumn.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr std::string_view kTitle = " RENAME ALL SALES CATEGORIES ";
// One label per row, in entry order. "10:" drops the '#' and the last label pads with dots, so
// every colon and run of dashes stays in the same columns.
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

// Category i (1 to 11) is edited on row i + 7.
constexpr FieldColumn kNamesColumn{.firstEntry = setting::kCategory1,
                                   .count = setting::kCategoryCount,
                                   .firstRow = 8,
                                   .column = 54,
                                   .colour = colour::kField};

// The label frame runs from row 7 to row 19, so the eleven label rows, 8 to 18, lie just inside
// it.
constexpr ColumnScreen kNamesScreen{.titleFrame = {2, 24, 4, 56},
                                    .titleColumn = 25,
                                    .title = kTitle,
                                    .labelFrame = {7, 12, 19, 68},
                                    .labelColumn = 16,
                                    .labelColour = colour::kMenuLine,
                                    .labels = kLabels,
                                    .fields = kNamesColumn};

}  // namespace

// RunColumnScreen does all drawing and editing from kNamesScreen.
void RenameSalesCategories(Program& program) { RunColumnScreen(program, kNamesScreen); }

}  // namespace cnf

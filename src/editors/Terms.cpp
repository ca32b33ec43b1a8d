/*
 * Describes the screen that customizes the payment terms as constant data and hands it to
 * RunColumnScreen, which draws it and edits the fields, so nothing here holds state. Each label,
 * printed at column 12, has its 25 dashes at offset 34, so the field of that row begins at column
 * 46, over them.
 */
#include "editors/Terms.h"

#include <array>
#include <string>
#include <string_view>

#include "console/ScreenPrimitives.h"
#include "editors/FieldColumn.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr std::string_view kTitle = " CUSTOMIZE TERMS & CONDITIONS ";
// Ten labels, one per row, in entry order. "10:" drops the '#', so every colon and run of dashes
// stays in the same columns.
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

// Term k (1 to 10) is edited on row k + 7.
constexpr FieldColumn kTermsColumn{.firstEntry = setting::kTerms1,
                                   .count = setting::kTermsCount,
                                   .firstRow = 8,
                                   .column = 46,
                                   .colour = colour::kField};

// The label frame runs from row 7 to row 18, just around the ten label rows, 8 to 17.
constexpr ColumnScreen kTermsScreen{.titleFrame = {2, 24, 4, 58},
                                    .titleColumn = 26,
                                    .title = kTitle,
                                    .labelFrame = {7, 9, 18, 73},
                                    .labelColumn = 12,
                                    .labelColour = colour::kLabel,
                                    .labels = kLabels,
                                    .fields = kTermsColumn};

}  // namespace

// RunColumnScreen does all drawing and editing from kTermsScreen.
void CustomizeTerms(Program& program) { RunColumnScreen(program, kTermsScreen); }

}  // namespace cnf

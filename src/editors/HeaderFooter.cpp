/*
 * Draws and edits six consecutive settings entries as either the header or the footer lines.
 * DrawSixLines paints the frames, the labels, a notice band and each current value padded with
 * dashes. EditSixLines then runs EditFieldColumn over the same rows and column. The two selections
 * share all of this and differ only in their title and first entry.
 */
#include "editors/HeaderFooter.h"

#include <array>
#include <string>
#include <string_view>

#include "console/ScreenPrimitives.h"
#include "editors/FieldColumn.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr int kLineCount = setting::kSixLines;
// The first heading line's width sizes the dash image of all six lines, the footer lines included.
constexpr const SettingDescription& kLine = Describe(setting::kHeading1);
constexpr int kLineWidth = kLine.width;
constexpr int kFirstLineRow = 8;
constexpr int kLineColumn = 20;

constexpr std::array<std::string_view, kLineCount> kLineLabels = {
    "Line #1:", "Line #2:", "Line #3:", "Line #4:", "Line #5:", "Line #6:",
};
constexpr std::string_view kReplaceBand =
    "   CHANGE or DELETE ABOVE TEXT - REPLACE WITH YOUR OWN   ";
constexpr std::string_view kHeaderTitle = "HEADER DATA - YOUR NAME, ADDRESS & TELEPHONE";
constexpr std::string_view kFooterTitle = "FOOTER DATA - MOTTOS, THANK YOU MESSAGES, ETC.";

// A line as its field shows it: the text, then dashes, cut to the field width.
std::string FieldImage(const std::string& text) {
  // With a width of 5, "AB" shows as "AB---", and "ABCDEFG" shows as "ABCDE".
  return (text + std::string(kLineWidth, '-')).substr(0, kLineWidth);
}

void DrawSixLines(Program& program, std::string_view title, int firstEntry) {
  Console& console = program.console;
  BeginScreen(console);
  DrawBox(console, 2, 5, 4, 76);
  DrawBox(console, 6, 5, 15, 76);
  for (int k = 0; k < kLineCount; ++k) {
    PrintAt(console, kFirstLineRow + k, 9, colour::kLabel,
            kLineLabels[static_cast<std::size_t>(k)]);
  }
  // SetColour comes before the drawing it governs: the notice frame is drawn in the alert colour,
  // and the title colour is set before CenterText draws the title.
  console.SetColour(colour::kAlertFrame);
  DrawBox(console, 19, 9, 21, 72);
  console.SetColour(colour::kTitle);
  PrintAt(console, 20, 12, colour::kNotice, kReplaceBand);
  CenterText(console, 3, title);
  for (int k = 0; k < kLineCount; ++k) {
    PrintAt(console, kFirstLineRow + k, kLineColumn, colour::kValue,
            FieldImage(program.settings[firstEntry + k]));
  }
}

AfterSelection EditSixLines(Program& program, std::string_view title, int firstEntry) {
  DrawSixLines(program, title, firstEntry);
  // Whether the pass completed or ended with F1 or F10, the result is dropped and the
  // printed-output menu follows. No AfterPass runs, so the lines stay as EditSetting stored them.
  EditFieldColumn(program, {.firstEntry = firstEntry,
                            .count = kLineCount,
                            .firstRow = kFirstLineRow,
                            .column = kLineColumn,
                            .colour = colour::kPlainField});
  return AfterSelection::kPrintedOutputMenu;
}

}  // namespace

AfterSelection EditHeader(Program& program) {
  return EditSixLines(program, kHeaderTitle, setting::kHeading1);
}

AfterSelection EditFooter(Program& program) {
  return EditSixLines(program, kFooterTitle, setting::kFooter1);
}

}  // namespace cnf

#include "editors/Terms.h"

#include <array>
#include <string>
#include <string_view>

#include "console/FieldEditor.h"
#include "console/ScreenPrimitives.h"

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

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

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
    PrintAt(console, entry + kRowOffset, kFieldColumn, 15, WithoutTrailingBlanks(term));
  }
}

// Only the letters a-z change: CP437 bytes above 127 stay as they are.
void ToUpperAscii(std::string& text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
}

}  // namespace

void CustomizeTerms(Program& program) {
  DrawScreen(program);

  int entry = kFirstEntry;
  while (entry <= kLastEntry) {
    std::string term = program.settings[entry];
    EditField(program.console, term, static_cast<int>(kTermWidth), entry + kRowOffset, kFieldColumn,
              kAllClasses, false, 14, program.KeyResult);
    program.settings[entry] = WithoutTrailingBlanks(std::move(term));

    if (program.KeyResult == kResultUp) {
      if (entry == kFirstEntry) {
        ErrorBuzz(program.console);
      } else {
        --entry;
      }
    } else if (program.KeyResult == kResultF1 || program.KeyResult == kResultF10) {
      return;
    } else {
      ++entry;
    }
  }

  // A completed pass leaves every term in upper case, blank-padded to the field's width.
  for (int i = kFirstEntry; i <= kLastEntry; ++i) {
    ToUpperAscii(program.settings[i]);
    program.settings[i].resize(kTermWidth, ' ');
  }
}

}  // namespace cnf

/*
 * Asks whether invoices go on blank paper or on pre-printed stationery. A sets the letterhead
 * entry to true and the start line to the blank-paper value. B sets the letterhead entry to false
 * and asks for the start line through AskNumber. The key is read through the shared Program state:
 * LastKey holds the key and KeyResult how the choice ended.
 */
#include "editors/Paper.h"

#include <array>
#include <string>
#include <string_view>

#include "console/KeyChoice.h"
#include "console/ScreenPrimitives.h"
#include "editors/ChoiceScreen.h"
#include "editors/NumberQuestion.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr int kLetterheadEntry = setting::kLetterhead;
constexpr const SettingDescription& kStartLine = Describe(setting::kStartLine);

constexpr std::string_view kTitle = "USE PLAIN PAPER OR PRINTED STATIONERY";
constexpr std::array<ScreenLine, 7> kExplanation = {{
    {6, "ORVO-MAXI offers the ability to print Invoices and Statements on"},
    {7, "ordinary  8.5 x 11  continous form computer paper, upon which it"},
    {8, "creates a kind of Letterhead containing your return address.    "},
    {10, "But it also has the ability to skip printing the Letterhead and "},
    {11, "allow the use of Pre-Printed User's Stationery for the printing "},
    {12, "of Invoices and Statements (providing the Pre-Printed Letterhead"},
    {13, "is completely contained within the top 15 lines of a page).     "},
}};
constexpr std::array<ScreenLine, 2> kOptions = {{
    {15, "A - Use Blank Unprinted Paper for Invoices & Statements "},
    {16, "B - Use Pre-Printed Stationery for Invoices & Statements"},
}};
constexpr std::string_view kChoicePrompt = "MAKE YOUR SELECTION - (A/B): ";
constexpr std::string_view kStartLineLead = "BEGIN PRINTING HOW MANY LINES DOWN FROM TOP OF PAGE?";
constexpr std::string_view kStartLinePrompt = "Make Your Selection (0 to 15): ";

// The frame ends before column 75; the question stands in the explanation's yellow.
constexpr ChoiceScreen kPaperScreen{
    75, kTitle, kExplanation, kOptions, {18, kChoicePrompt}, colour::kQuestion};

// The start line, 0 to 15 or left empty, kept as typed.
constexpr NumberQuestion kStartLineQuestion{.entry = kStartLine.entry,
                                            .lead = ScreenLine{20, kStartLineLead},
                                            .prompt = {21, kStartLinePrompt},
                                            .colour = colour::kQuestion,
                                            .emptiedWhileAsked = true};

}  // namespace

AfterSelection ChoosePaper(Program& program) {
  DrawChoiceScreen(program.console, kPaperScreen);
  // ChoiceTargets lets a click on an option's line count as that option's letter.
  ChooseKey(program, "AB", ChoiceTargets(kPaperScreen));
  // F1 and F10 leave before any entry changes.
  if (LeftWithF1OrF10(program)) return AfterSelection::kPrintedOutputMenu;
  // Esc matches neither letter, so it falls through both tests and changes nothing.
  if (program.LastKey == "A") {
    program.settings[kLetterheadEntry] = kTrue;
    program.settings[kStartLine.entry] = kBlankPaperStartLine;
    // kMainMenu makes RunMenu return, so choosing blank paper leaves the printed-output menu as
    // well.
    return AfterSelection::kMainMenu;
  }
  if (program.LastKey == "B") {
    program.settings[kLetterheadEntry] = kFalse;
    // AskNumber offers no way out, so choosing B always ends with a start line the rules accepted.
    AskNumber(program, kStartLineQuestion);
  }
  return AfterSelection::kPrintedOutputMenu;
}

}  // namespace cnf

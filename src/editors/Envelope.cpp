/*
 * Runs selection E, the choice between window envelopes and mailing labels: it draws the choice
 * screen and waits for A or B, typed or clicked. A asks for the address tab position; B stores the
 * label value in the settings entry.
 */
#include "editors/Envelope.h"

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

// The entry index and the label value both come from the setting's schema description, so this
// screen follows the settings layout.
constexpr const SettingDescription& kTab = Describe(setting::kEnvelopeTab);
constexpr int kTabEntry = kTab.entry;
constexpr std::string_view kLabelTab = kTab.rules.whenEmpty;  // mailing labels, and an empty answer

constexpr std::string_view kTitle = "USE WINDOW ENVELOPES OR MAILING LABELS";
constexpr std::array<ScreenLine, 8> kExplanation = {{
    {6, "ORVO offers the ability to use Mailing Labels or Window Envelopes"},
    {7, "for mailing out your Invoices, Customer Statements, and Reports. "},
    {9, "With Window Envelopes, the Customer's Address  must be positioned"},
    {10, "on the ORVO form  in such a manner that  (when the form is folded"},
    {11, "properly) the address will show through the envelope's window.   "},
    {13, "This routine allows you to set the Left/Right, or TAB position of"},
    {14, "where the Address will be printed on the various forms. This will"},
    {15, "allow ORVO to be used with many different styles of Envelopes.   "},
}};
// B's two trailing blanks make it as long as A, so both centred lines start in the same column and
// their letters line up.
constexpr std::array<ScreenLine, 2> kOptions = {{
    {17, "A - Use Window Envelopes For Mailing Forms"},
    {18, "B - Use Mailing Labels For Mailing Forms  "},
}};
constexpr std::string_view kChoicePrompt = "MAKE YOUR SELECTION - (A/B): ";
constexpr std::string_view kTabPrompt = "Enter TAB Position For Address - (1 to 45): ";

// The frame ends before column 76; the question stands in the prompt colour.
constexpr ChoiceScreen kEnvelopeScreen{
    76, kTitle, kExplanation, kOptions, {20, kChoicePrompt}, colour::kPrompt};

// The tab position, 1 to 45 or left empty (which means 1); the entry changes
// only once an answer is taken.
constexpr NumberQuestion kTabQuestion{.entry = kTabEntry,
                                      .lead = std::nullopt,
                                      .prompt = {21, kTabPrompt},
                                      .colour = colour::kPrompt,
                                      .emptiedWhileAsked = false};

}  // namespace

AfterSelection ChooseEnvelope(Program& program) {
  DrawChoiceScreen(program.console, kEnvelopeScreen);
  ChooseKey(program, "AB", ChoiceTargets(kEnvelopeScreen));
  // Leaving with F1 or F10 returns to the printed-output menu and leaves the setting untouched.
  if (LeftWithF1OrF10(program)) return AfterSelection::kPrintedOutputMenu;
  // Window envelopes go on to the tab question and then return to the main menu, not to the
  // printed-output menu.
  if (program.LastKey == "A") {
    AskNumber(program, kTabQuestion);
    return AfterSelection::kMainMenu;
  }
  // Any key other than A or B leaves the entry as it was, and also returns to the printed-output
  // menu.
  if (program.LastKey == "B") program.settings[kTabEntry] = kLabelTab;
  return AfterSelection::kPrintedOutputMenu;
}

}  // namespace cnf

/*
 * Builds the printed-output menu from a table of six selections and runs it with RunMenu. It also
 * provides the graphics selection, which takes two screens. The first is an explanation with a
 * continue-or-quit prompt. The second shows each graphic set's sample beside a text set's sample
 * and stores the set whose letter is chosen. Every choice is read back from program.LastKey and
 * program.KeyResult, which ChooseKey leaves behind. The sample geometry is shared by the drawing
 * and the click targets, so a click lands on the sample it covers.
 */
#include "editors/PrintedOutput.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/KeyChoice.h"
#include "console/ScreenPrimitives.h"
#include "editors/Envelope.h"
#include "editors/HeaderFooter.h"
#include "editors/LastLine.h"
#include "editors/Menu.h"
#include "editors/Paper.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr std::string_view kMenuTitle = "SET UP FOR VARIED TYPES OF PRINTED OUTPUT";
constexpr std::string_view kMenuPrompt = "Enter The 1st 'LETTER' Of Your Selection: ";

// The selections, each on its line of the menu.
using PrintedSelection = Selection<AfterSelection (*)(Program&)>;
// The table is in row order, two rows apart from 6 to 16. RunMenu takes each selection's letter
// from the first character of its line.
constexpr PrintedSelection kSelections[] = {
    {{6, "ENVELOPE  - Use Window Envelopes Or Labels For Mailings"}, ChooseEnvelope},
    {{8, "FOOTER    - Your Personal Data For Six Line Invoice 'Footer'"}, EditFooter},
    {{10, "GRAPHICS  - Use Graphic/Text Characters For Invoice Headings"}, ChooseGraphics},
    {{12, "HEADER    - Your Personal Name, Address & Telephone Numbers"}, EditHeader},
    {{14, "LAST LINE - Change Printed Display Of Last Line On Invoice"}, EditLastLine},
    {{16, "PAPER     - Use Plain 'Blank' Paper Or Pre-Printed Stationery"}, ChoosePaper},
};
// DrawMenu is declared ahead because kMenu holds its address, while DrawMenu itself draws kMenu's
// selections.
void DrawMenu(Console& console);
// Column 10 is used both by DrawSelections and by RunMenu's click targets, so the drawn lines and
// the clickable spans match.
constexpr Menu<AfterSelection (*)(Program&)> kMenu = {DrawMenu, kSelections, 10};

constexpr std::string_view kGraphicsTitle = "SET UP 'QX.EXE' TO USE GRAPHIC OR TEXT CHARACTERS";
constexpr std::array<ScreenLine, 9> kGraphicsExplanation = {{
    {5, "This routine will configure QX.EXE for printouts with Extended"},
    {6, "Graphic characters or with Non-Graphic (Text) characters."},
    {8, "WARNING: Some Printers/Computers are NOT capable of printing"},
    {9, "Graphic Characters. If you choose one of the Graphic Character"},
    {10, "selections, and afterwards QX.EXE won't run or print properly,"},
    {11, "then come back to here and choose a 'TEXT' selection."},
    {13, "QX.EXE's default setting is to print using 'TEXT' Characters."},
    {14, "To reset QX.EXE to ALL original defaults, simply select the"},
    {15, "'CLEAR SETTINGS' choice on the Main Menu."},
}};
constexpr std::string_view kContinuePrompt = " CONTINUE OR QUIT (C/Q): ";

constexpr std::string_view kGraphicKinds = "PRINT USING GRAPHIC CHARACTERS - A, B, or C";
constexpr std::string_view kTextKinds = "PRINT USING 'TEXT'  CHARACTERS - D, E, or F";
constexpr std::string_view kSampleHeadings =
    "    GRAPHICS                                NORMAL TEXT";
constexpr std::string_view kGraphicsPrompt = "MAKE YOUR SELECTION (A/B/C/D/E/F): ";
constexpr int kGraphicsPromptRow = 6;

// The three graphic sets come first: the samples show set i beside set i + 3.
constexpr std::string_view kGraphicsLetters = "ABCDEF";

void DrawMenu(Console& console) {
  BeginScreen(console, colour::kMenuBorder);
  DrawBox(console, 2, 5, 20, 76);
  PrintAt(console, 4, 22, colour::kTitle, kMenuTitle);
  DrawSelections(console, kMenu, colour::kLabel);
  console.SetColour(colour::kPrompt);
  CenterText(console, 18, kMenuPrompt);
}

void DrawExplanation(Console& console) {
  BeginScreen(console, colour::kMenuBorder);
  DrawBox(console, 2, 3, 17, 78);
  PrintAt(console, 3, 15, colour::kTitle, kGraphicsTitle);
  for (const ScreenLine& line : kGraphicsExplanation) {
    PrintAt(console, line.row, 9, colour::kExplanation, line.text);
  }
  PromptBox(console, kContinuePrompt);
}

// The rows of set i's sample (and set i + 3's beside it), and where each
// half stands.
int SampleRow(std::size_t i) { return 12 + 4 * static_cast<int>(i); }
// The width is 4 characters of lead-in plus 14 and 14 fillers, which makes 32.
constexpr int kSampleHalfWidth = 32;  // SampleHalf's lead-in and fillers
constexpr int kSampleGap = 10;

// A click on a set's sample (any of its three rows) is its letter.
std::vector<ClickTarget> SampleTargets() {
  // A sample row is 32 + 10 + 32 = 74 characters. The same CenterColumn that centres DrawSamples'
  // rows gives the left edge here, so the targets cover the drawn text.
  const int left = CenterColumn(static_cast<std::size_t>(2 * kSampleHalfWidth + kSampleGap));
  std::vector<ClickTarget> targets;
  for (std::size_t i = 0; i < 3; ++i) {
    for (int row = SampleRow(i); row < SampleRow(i) + 3; ++row) {
      for (const std::size_t set : {i, i + 3}) {
        // Sets 0 to 2 take the left half. Sets 3 to 5 start 42 columns further right, past their
        // partner and the gap.
        const int first = left + (set < 3 ? 0 : kSampleHalfWidth + kSampleGap);
        targets.push_back(
            {row, first, first + kSampleHalfWidth - 1, Key(kGraphicsSets[set].letter)});
      }
    }
  }
  return targets;
}

// One sample half: 4 characters of lead-in, then 14 left and 14 right fillers.
std::string SampleHalf(std::string_view leadIn, char left, char right) {
  // Both lead-ins are 4 characters long, "    " and the letter followed by " - ", so the fillers
  // line up across the rows.
  return std::string(leadIn) + std::string(14, left) + std::string(14, right);
}

void DrawSamples(Console& console) {
  const std::string gap(kSampleGap, ' ');
  for (std::size_t i = 0; i < 3; ++i) {
    const GraphicsSet& graphic = kGraphicsSets[i];
    const GraphicsSet& text = kGraphicsSets[i + 3];
    // The rule rows use each set's line character for both filler runs, so they frame the fill row
    // above and below.
    const std::string rule = SampleHalf("    ", graphic.line, graphic.line) + gap +
                             SampleHalf("    ", text.line, text.line);
    const std::string fill =
        SampleHalf(std::string{graphic.letter} + " - ", graphic.leftFiller, graphic.rightFiller) +
        gap + SampleHalf(std::string{text.letter} + " - ", text.leftFiller, text.rightFiller);
    const int row = SampleRow(i);
    // Set i's sample fills rows 12 + 4i to 14 + 4i, that is 12 to 14, 16 to 18 and 20 to 22, all
    // inside the panel box on rows 9 to 23.
    CenterText(console, row, rule);
    CenterText(console, row + 1, fill);
    CenterText(console, row + 2, rule);
  }
}

void DrawChoices(Console& console) {
  BeginScreen(console);
  DrawBox(console, 2, 10, 7, 70);
  console.SetColour(colour::kExplanation);
  CenterText(console, 3, kGraphicKinds);
  CenterText(console, 4, kTextKinds);
  // The panel colour also covers the headings and the samples, because CenterText draws in the
  // current colour.
  console.SetColour(colour::kSamplePanel);
  DrawBox(console, 9, 1, 23, 80);
  CenterText(console, 10, kSampleHeadings);
  DrawSamples(console);
  console.SetColour(colour::kPrompt);
  // The prompt is drawn last, on row 6 inside the top box, which spans rows 2 to 7.
  CenterText(console, kGraphicsPromptRow, kGraphicsPrompt);
}

}  // namespace

// RunMenu returns on F1 or F10, or after a selection that answers kMainMenu, such as blank paper
// chosen under Paper.
void SetUpPrintedOutput(Program& program) { RunMenu(program, kMenu); }

AfterSelection ChooseGraphics(Program& program) {
  Console& console = program.console;
  DrawExplanation(console);
  // PromptLetterTargets makes the C and Q in the prompt box clickable.
  ChooseKey(program, "CQ", PromptLetterTargets(kPromptBoxRow, kContinuePrompt));
  // Q, F1 and F10 all return to the menu with nothing changed.
  if (program.LastKey == "Q" || LeftWithF1OrF10(program)) return AfterSelection::kPrintedOutputMenu;

  // C and Esc both go on to the choice.
  DrawChoices(console);
  // The click targets join the sample spans with the prompt's own letters.
  ChooseKey(program, kGraphicsLetters,
            WithPromptLetters(SampleTargets(), kGraphicsPromptRow, kGraphicsPrompt));
  if (LeftWithF1OrF10(program)) return AfterSelection::kPrintedOutputMenu;
  // A key that is no set's letter, such as Esc, stores nothing.
  for (const GraphicsSet& set : kGraphicsSets) {
    if (program.LastKey == std::string{set.letter}) StoreGraphicsSet(program.settings, set);
  }
  return AfterSelection::kPrintedOutputMenu;
}

}  // namespace cnf

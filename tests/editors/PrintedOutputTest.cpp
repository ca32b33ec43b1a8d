/*
 * Tests the printed-output menu, which reads the first letter of a selection and hands control to
 * the envelope, footer, graphics, header, last-line or paper editor, then either redraws itself or
 * ends in the main menu, as the chosen editor's return decides. It also tests the graphics choice,
 * which explains itself, asks whether to continue, and then writes one three-character set into
 * entries 16 to 18. Which screen was drawn last is detected from its title or prompt text at a
 * known position. A final pair of tests compares a graphics choice with the factory defaults and
 * with a save-and-load round trip.
 */
#include "editors/PrintedOutput.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "settings/SettingsFile.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::ExpectSpans;
using test::Keys;
using test::Span;
using test::TestProgram;

// Takes an int count so that callers can pass frame widths without casts.
std::string Repeat(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }
// Top frame row with inner fill cells between its two corners, so FrameTop(69) spans 71 cells.
std::string FrameTop(int inner) { return "\xC9" + Repeat('\xCD', inner) + "\xBB"; }

// Read back at row 4, column 22 to tell whether the menu was the last screen drawn.
const std::string kMenuTitle = "SET UP FOR VARIED TYPES OF PRINTED OUTPUT";
const std::string kExplanationTitle = "SET UP 'QX.EXE' TO USE GRAPHIC OR TEXT CHARACTERS";
// Its length gives the cursor column on the choice screen, and its presence shows that the choice
// screen was reached.
const std::string kChoicePrompt = "MAKE YOUR SELECTION (A/B/C/D/E/F): ";

TEST(PrintedOutputMenu, DrawsSixSelectionsAndWaitsAfterThePrompt) {
  TestProgram t;
  EXPECT_THROW(SetUpPrintedOutput(t.program), MemoryConsole::ScriptEnded);
  ExpectSpans(
      t,
      {
          {2, 5, FrameTop(69), colour::kFrame},
          {4, 22, kMenuTitle, colour::kTitle},
          {6, 10, "ENVELOPE  - Use Window Envelopes Or Labels For Mailings", colour::kLabel},
          {8, 10, "FOOTER    - Your Personal Data For Six Line Invoice 'Footer'", colour::kLabel},
          {10, 10, "GRAPHICS  - Use Graphic/Text Characters For Invoice Headings", colour::kLabel},
          {12, 10, "HEADER    - Your Personal Name, Address & Telephone Numbers", colour::kLabel},
          {14, 10, "LAST LINE - Change Printed Display Of Last Line On Invoice", colour::kLabel},
          {16, 10, "PAPER     - Use Plain 'Blank' Paper Or Pre-Printed Stationery", colour::kLabel},
          {18, 20, "Enter The 1st 'LETTER' Of Your Selection: ", colour::kPrompt},
          {20, 5, "\xC8" + Repeat('\xCD', 69) + "\xBC", colour::kFrame},
          {21, 1, Repeat(' ', 80), colour::kScreen},
      });
  EXPECT_EQ(t.console.Border(), colour::kMenuBorder);
  // Column 62 is 20 plus the 42 characters of the selection prompt; the cursor is visible and
  // drawn as an underline.
  EXPECT_EQ(t.console.CursorState(), (Cursor{18, 62, true, CursorShape::Underline}));
}

// One scripted visit to the menu, with the entries it must change and the screen it must end on.
struct MenuCase {
  const char* name;
  std::vector<Key> keys;
  std::map<int, std::string> changed;  // entries the path writes
  bool endsAtMenu;                     // the printed-output menu was the last screen drawn
  int tones = 0;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class PrintedOutputMenuPaths : public ::testing::TestWithParam<MenuCase> {};

// Every path must consume its script exactly: a selection that ends in the main
// menu leaves the menu's closing F1 unread, one that returns to the menu runs
// the script dry without it.
TEST_P(PrintedOutputMenuPaths, EndsWhereTheSelectionSays) {
  const MenuCase& c = GetParam();
  TestProgram t(c.keys);
  // A "#" in each graphics entry shows up any write to them.
  t.settings()[16] = t.settings()[17] = t.settings()[18] = "#";
  // Known starting values for the paper and envelope entries, so that only the writes listed in a
  // case differ.
  t.settings()[31] = "FALSE";
  t.settings()[32] = "9";
  t.settings()[33] = "12";
  SettingsTable expected = t.settings();
  for (const auto& [entry, value] : c.changed) expected[entry] = value;

  // The return value is not checked; ScriptDone and the last screen drawn show where the path
  // ended.
  SetUpPrintedOutput(t.program);

  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_EQ(t.settings(), expected);
  // True only when the menu title is still on row 4, which means the menu was redrawn after the
  // last selection.
  EXPECT_EQ(t.Text(4, 22, kMenuTitle.size()) == kMenuTitle, c.endsAtMenu);
  EXPECT_EQ(t.console.Tones(), c.tones);
}

// Default first lines of the header and footer, to which the typed "!" is appended.
const std::string kHeading1 = "YOUR COMPANY'S NAME & ADDRESS GOES HERE";
const std::string kFooter1 = "WE APPRECIATE YOUR BUSINESS";

// Selection letters work in either case. Esc is read and ignored without a tone, and "x", "1" and
// Down each buzz, giving 3 tones. Paths that end in the main menu (pa, EA9 and Enter) have no
// closing F1. Header and footer take two end keys: the first ends the editor and the second ends
// the menu. SeveralSelectionsInOneVisit quits graphics with Q, then chooses set A, then mailing
// labels, and the menu is redrawn between selections.
INSTANTIATE_TEST_SUITE_P(
    Menu, PrintedOutputMenuPaths,
    ::testing::Values(
        MenuCase{"F1ReturnsToMainMenu", Keys().Press(key::F1), {}, true},
        MenuCase{"F10ReturnsToMainMenu", Keys().Press(key::F10), {}, true},
        MenuCase{"EscIsIgnored", Keys().Press(key::Esc).Press(key::F1), {}, true},
        MenuCase{"RefusedKeysBuzz", Keys().Type("x1").Press(key::Down).Press(key::F1), {}, true, 3},
        MenuCase{"GraphicsThenMenuAgain",
                 Keys().Type("gcd").Press(key::F1),
                 {{16, "="}, {17, "\\"}, {18, "/"}},
                 true},
        MenuCase{"BlankPaperEndsInMainMenu", Keys().Type("pa"), {{31, "TRUE"}, {32, "0"}}, false},
        MenuCase{"StationeryThenMenuAgain",
                 Keys().Type("PB7").Press(key::Enter).Press(key::F1),
                 {{31, "FALSE"}, {32, "7"}},
                 true},
        MenuCase{"WindowEnvelopesEndInMainMenu",
                 Keys().Type("EA9").Press(key::Enter),
                 {{33, "9"}},
                 false},
        MenuCase{"MailingLabelsThenMenuAgain", Keys().Type("eb").Press(key::F1), {{33, "1"}}, true},
        MenuCase{"HeaderThenMenuAgain",
                 Keys().Type("h!").Press(key::F1).Press(key::F1),
                 {{35, kHeading1 + "!"}},
                 true},
        MenuCase{"FooterThenMenuAgain",
                 Keys().Type("F!").Press(key::F10).Press(key::F10),
                 {{41, kFooter1 + "!"}},
                 true},
        MenuCase{"LastLineThenMenuAgain",
                 Keys()
                     .Type("l")
                     .Press(key::Home)
                     .Press(key::CtrlEnd)
                     .Type("Bye")
                     .Press(key::Esc)
                     .Press(key::F1),
                 {{34, "Bye"}},
                 true},
        MenuCase{"SeveralSelectionsInOneVisit",
                 Keys().Type("GQ").Type("gca").Type("eb").Press(key::F1),
                 {{16, "\xC4"}, {17, "\xB1"}, {18, "\xB1"}, {33, "1"}},
                 true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ChooseGraphics, ExplanationScreenAsksContinueOrQuit) {
  TestProgram t;
  // No keys, so the explanation screen is checked while it waits at its question.
  EXPECT_THROW(ChooseGraphics(t.program), MemoryConsole::ScriptEnded);
  ExpectSpans(
      t,
      {
          {2, 3, FrameTop(73), colour::kFrame},
          {3, 15, kExplanationTitle, colour::kTitle},
          {5, 9, "This routine will configure QX.EXE for printouts with Extended",
           colour::kExplanation},
          {6, 9, "Graphic characters or with Non-Graphic (Text) characters.", colour::kExplanation},
          {8, 9, "WARNING: Some Printers/Computers are NOT capable of printing",
           colour::kExplanation},
          {9, 9, "Graphic Characters. If you choose one of the Graphic Character",
           colour::kExplanation},
          {10, 9, "selections, and afterwards QX.EXE won't run or print properly,",
           colour::kExplanation},
          {11, 9, "then come back to here and choose a 'TEXT' selection.", colour::kExplanation},
          {13, 9, "QX.EXE's default setting is to print using 'TEXT' Characters.",
           colour::kExplanation},
          {14, 9, "To reset QX.EXE to ALL original defaults, simply select the",
           colour::kExplanation},
          {15, 9, "'CLEAR SETTINGS' choice on the Main Menu.", colour::kExplanation},
          {20, 28, " CONTINUE OR QUIT (C/Q): ", colour::kPrompt},
      });
  EXPECT_EQ(t.console.Border(), colour::kMenuBorder);
  // Column 53 is 28 plus the 25 characters of the continue-or-quit prompt.
  EXPECT_EQ(t.console.CursorState().row, 20);
  EXPECT_EQ(t.console.CursorState().column, 53);
}

TEST(ChooseGraphics, ChoiceScreenShowsEverySetAsASample) {
  // C continues to the choice screen, where the script then ends.
  TestProgram t(Keys().Type("C"));
  EXPECT_THROW(ChooseGraphics(t.program), MemoryConsole::ScriptEnded);
  const std::string gap(10, ' ');
  // Each sample row is framed by rules four cells in from its letter. Graphic sets use one rule,
  // while text sets use = for D and - for E and F, matching the first entry each set writes.
  const std::string graphicRule = "    " + Repeat('\xC4', 28);
  const std::string equalsRule = "    " + Repeat('=', 28);
  const std::string dashRule = "    " + Repeat('-', 28);
  ExpectSpans(
      t,
      {
          {2, 10, FrameTop(58), colour::kFrame},
          {3, 20, "PRINT USING GRAPHIC CHARACTERS - A, B, or C", colour::kExplanation},
          {4, 20, "PRINT USING 'TEXT'  CHARACTERS - D, E, or F", colour::kExplanation},
          {6, 24, kChoicePrompt, colour::kPrompt},
          {9, 1, FrameTop(77), colour::kSamplePanel},
          {10, 14, "    GRAPHICS" + Repeat(' ', 32) + "NORMAL TEXT", colour::kSamplePanel},
          {12, 4, graphicRule + gap + equalsRule, colour::kSamplePanel},
          {13, 4, "A - " + Repeat('\xB1', 28) + gap + "D - " + Repeat('\\', 14) + Repeat('/', 14),
           colour::kSamplePanel},
          {14, 4, graphicRule + gap + equalsRule, colour::kSamplePanel},
          {16, 4, graphicRule + gap + dashRule, colour::kSamplePanel},
          {17, 4, "B - " + Repeat('\xDB', 28) + gap + "E - " + Repeat('<', 14) + Repeat('>', 14),
           colour::kSamplePanel},
          {18, 4, graphicRule + gap + dashRule, colour::kSamplePanel},
          {20, 4, graphicRule + gap + dashRule, colour::kSamplePanel},
          {21, 4, "C - " + Repeat('\xF0', 28) + gap + "F - " + Repeat('|', 28),
           colour::kSamplePanel},
          {22, 4, graphicRule + gap + dashRule, colour::kSamplePanel},
          {23, 1, "\xC8" + Repeat('\xCD', 77) + "\xBC", colour::kSamplePanel},
      });
  // The panel's frame is 79 cells wide starting at column 1, so row 15, column 80 keeps the screen
  // attribute.
  EXPECT_EQ(t.console.Screen().At(15, 80).attr, colour::kScreen.Attribute())
      << "column 80 stays outside the panel";
  EXPECT_EQ(t.console.CursorState().row, 6);
  // The cursor waits right after the selection prompt on row 6.
  EXPECT_EQ(t.console.CursorState().column, 24 + static_cast<int>(kChoicePrompt.size()));
}

// One scripted path through ChooseGraphics, with the set it must leave and whether the choice
// screen was reached.
struct GraphicsCase {
  const char* name;
  std::vector<Key> keys;
  std::string set;     // entries 16, 17, 18 afterwards; "###" when unchanged
  bool reachedChoice;  // the choice screen was drawn
  int tones = 0;
};

void PrintTo(const GraphicsCase& c, std::ostream* os) { *os << c.name; }

class ChooseGraphicsPaths : public ::testing::TestWithParam<GraphicsCase> {};

TEST_P(ChooseGraphicsPaths, WritesTheChosenSetOnly) {
  const GraphicsCase& c = GetParam();
  TestProgram t(c.keys);
  // Each entry starts as "#", so an unchanged set concatenates to "###".
  t.settings()[16] = t.settings()[17] = t.settings()[18] = "#";

  // Every path here returns to the printed-output menu, whether it quit, escaped or chose a set.
  EXPECT_EQ(ChooseGraphics(t.program), AfterSelection::kPrintedOutputMenu);

  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_EQ(t.settings()[16] + t.settings()[17] + t.settings()[18], c.set);
  EXPECT_EQ(t.Text(6, 24, kChoicePrompt.size()) == kChoicePrompt, c.reachedChoice);
  EXPECT_EQ(t.console.Tones(), c.tones);
}

// At the question, Q, q, F1 and F10 quit before the choice screen, Esc continues like C, and other
// keys buzz. At the choice screen, Esc, F1 and F10 leave the entries unchanged, and A to F write
// the sets, where the first entry is shared by A to C and by E and F. In RefusedKeyAtChoice, G and
// 7 each buzz before e is accepted, giving 2 tones.
INSTANTIATE_TEST_SUITE_P(
    Graphics, ChooseGraphicsPaths,
    ::testing::Values(
        GraphicsCase{"QuitWithQ", Keys().Type("Q"), "###", false},
        GraphicsCase{"QuitWithLowerQ", Keys().Type("q"), "###", false},
        GraphicsCase{"QuitWithF1", Keys().Press(key::F1), "###", false},
        GraphicsCase{"QuitWithF10", Keys().Press(key::F10), "###", false},
        GraphicsCase{"RefusedKeyAtQuestion", Keys().Type("x").Type("q"), "###", false, 1},
        GraphicsCase{"EscContinuesLikeC", Keys().Press(key::Esc).Type("b"), "\xC4\xDB\xDB", true},
        GraphicsCase{"EscAtChoiceChangesNothing", Keys().Type("c").Press(key::Esc), "###", true},
        GraphicsCase{"F1AtChoiceChangesNothing", Keys().Type("C").Press(key::F1), "###", true},
        GraphicsCase{"F10AtChoiceChangesNothing", Keys().Type("C").Press(key::F10), "###", true},
        GraphicsCase{"SetA", Keys().Type("CA"), "\xC4\xB1\xB1", true},
        GraphicsCase{"SetB", Keys().Type("CB"), "\xC4\xDB\xDB", true},
        GraphicsCase{"SetC", Keys().Type("cc"), "\xC4\xF0\xF0", true},
        GraphicsCase{"SetD", Keys().Type("cd"), "=\\/", true},
        GraphicsCase{"SetE", Keys().Type("CE"), "-<>", true},
        GraphicsCase{"SetF", Keys().Type("CF"), "-||", true},
        GraphicsCase{"RefusedKeyAtChoice", Keys().Type("CG7").Type("e"), "-<>", true, 2}),
    [](const auto& param) { return std::string(param.param.name); });

// This can pass only if the TestProgram table already matches the factory table in every entry
// other than 16 to 18, which set F then writes.
TEST(ChooseGraphics, FactoryDefaultsAreTheTextSetF) {
  TestProgram t(Keys().Type("CF"));
  ChooseGraphics(t.program);
  SettingsTable factory;
  SetFactoryDefaults(factory);
  EXPECT_EQ(t.settings(), factory);
}

TEST(ChooseGraphics, GraphicBytesSurviveSaveAndLoad) {
  // Set A writes three non-ASCII bytes, which the settings text format must carry unchanged.
  TestProgram t(Keys().Type("CA"));
  ChooseGraphics(t.program);
  const auto loaded = ParseSettings(FormatSettings(t.settings()));
  // Stops the test before an empty optional would be dereferenced.
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ((*loaded)[16], "\xC4");
  EXPECT_EQ((*loaded)[17], "\xB1");
  EXPECT_EQ((*loaded)[18], "\xB1");
}

}  // namespace
}  // namespace cnf

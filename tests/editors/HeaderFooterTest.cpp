#include "editors/HeaderFooter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editors/LastLine.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::ExpectSpans;
using test::Keys;
using test::Span;
using test::TestProgram;

std::string Repeat(char ch, std::size_t count) { return std::string(count, ch); }
// A line as its 50-cell field shows it.
std::string Field(const std::string& text) { return text + Repeat('-', 50 - text.size()); }

TEST(EditHeader, DrawsTheSixLinesInTheirFields) {
  TestProgram t;
  t.settings()[37] = "";
  t.settings()[40] = Repeat('x', 60);  // only a hand-edited file holds a line this long
  // No keys are scripted, so the editor stops when it first waits for a key and the screen holds
  // what was drawn before that.
  EXPECT_THROW(EditHeader(t.program), MemoryConsole::ScriptEnded);
  ExpectSpans(
      t, {
             {2, 5, "\xC9" + Repeat('\xCD', 69) + "\xBB", colour::kFrame},
             {3, 19, "HEADER DATA - YOUR NAME, ADDRESS & TELEPHONE", colour::kTitle},
             {6, 5, "\xC9" + Repeat('\xCD', 69) + "\xBB", colour::kFrame},
             {8, 9, "Line #1:", colour::kLabel},
             {8, 20, Field("YOUR COMPANY'S NAME & ADDRESS GOES HERE"), colour::kPlainField},
             {9, 9, "Line #2:", colour::kLabel},
             {9, 20, Field("To Insert Your Own Personal Data"), colour::kValue},
             {10, 9, "Line #3:", colour::kLabel},
             {10, 20, Field(""), colour::kValue},
             {11, 9, "Line #4:", colour::kLabel},
             {12, 9, "Line #5:", colour::kLabel},
             {13, 9, "Line #6:", colour::kLabel},
             {13, 20, Repeat('x', 50), colour::kValue},
             {13, 70, Repeat(' ', 5) + "\xBA", colour::kFrame},
             {14, 5, "\xBA" + Repeat(' ', 69) + "\xBA", colour::kFrame},
             {15, 5, "\xC8" + Repeat('\xCD', 69) + "\xBC", colour::kFrame},
             {19, 9, "\xC9" + Repeat('\xCD', 61) + "\xBB", colour::kAlertFrame},
             {20, 9, "\xBA  ", colour::kAlertFrame},
             {20, 12, "   CHANGE or DELETE ABOVE TEXT - REPLACE WITH YOUR OWN   ", colour::kNotice},
             {20, 69, "  \xBA", colour::kAlertFrame},
             {24, 1, Repeat('_', 80), colour::kFooterRule},
         });
  EXPECT_EQ(t.console.CursorState().row, 8);
  EXPECT_EQ(t.console.CursorState().column, 20 + 39);
}

TEST(EditFooter, ShowsItsOwnTitleAndLines) {
  TestProgram t;
  EXPECT_THROW(EditFooter(t.program), MemoryConsole::ScriptEnded);
  ExpectSpans(t, {
                     {3, 18, "FOOTER DATA - MOTTOS, THANK YOU MESSAGES, ETC.", colour::kTitle},
                     {8, 20, Field("WE APPRECIATE YOUR BUSINESS"), colour::kPlainField},
                 });
}

// One scripted walk through the six lines, run against both the header and the footer editor.
struct LinesCase {
  const char* name;
  std::vector<Key> keys;
  std::map<int, std::string> appended;  // line number -> text added at its end
  // Number of buzzes the console must record; most paths make none.
  int tones = 0;
};

// Lets gtest print a failing case by its name.
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class SixLinePaths : public ::testing::TestWithParam<LinesCase> {};

// Typing at a line's field appends to its text, so the appended texts show
// which lines were visited and in what state each was left.
void RunSixLines(const LinesCase& c, bool footer) {
  TestProgram t(c.keys);
  const int first = footer ? 41 : 35;
  // Copied before the run so that the expected table is the starting table plus the appended text
  // and nothing else.
  SettingsTable expected = t.settings();
  for (const auto& [line, text] : c.appended) expected[first + line - 1] += text;

  // Each of these scripts ends the editor, and the editor returns to the printed-output menu
  // whichever key ended it.
  EXPECT_EQ(footer ? EditFooter(t.program) : EditHeader(t.program),
            AfterSelection::kPrintedOutputMenu);

  // Fails if the editor stopped before its last key or read past the script.
  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_EQ(t.settings(), expected);
  EXPECT_EQ(t.console.Tones(), c.tones);
}

// The same cases run against both editors, since they share one key handling.
TEST_P(SixLinePaths, Header) { RunSixLines(GetParam(), false); }
TEST_P(SixLinePaths, Footer) { RunSixLines(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(
    Lines, SixLinePaths,
    ::testing::Values(LinesCase{"EnterOnAllSixChangesNothing", Keys().Press(key::Enter, 6), {}},
                      LinesCase{"EveryLineKeepsItsEdit",
                                Keys()
                                    .Type("1")
                                    .Press(key::Enter)
                                    .Type("2")
                                    .Press(key::Esc)
                                    .Type("3")
                                    .Press(key::Down)
                                    .Type("4")
                                    .Press(key::PgDn)
                                    .Type("5")
                                    .Press(key::FunctionKey(2))
                                    .Type("6")
                                    .Press(key::Enter),
                                {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}}},
                      LinesCase{
                          "UpGoesBackToThePreviousLine",
                          Keys().Press(key::Enter, 3).Press(key::Up).Type("!").Press(key::Enter, 4),
                          {{3, "!"}}},
                      LinesCase{"UpOnLineOneBuzzesAndStays",
                                Keys().Type("a").Press(key::Up).Type("b").Press(key::Enter, 6),
                                {{1, "ab"}},
                                1},
                      LinesCase{"F1KeepsTheLineAndLeavesTheRest",
                                Keys().Press(key::Enter, 2).Type("!").Press(key::F1),
                                {{3, "!"}}},
                      LinesCase{"F10EndsLikeF1", Keys().Type("?").Press(key::F10), {{1, "?"}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EditHeader, ErasedLineIsEmptyAndShowsAsDashesNextTime) {
  TestProgram t(Keys().Press(key::Enter).Press(key::Home).Press(key::CtrlEnd).Press(key::F1));
  EditHeader(t.program);
  EXPECT_EQ(t.settings()[36], "");

  EXPECT_THROW(EditHeader(t.program), MemoryConsole::ScriptEnded);
  EXPECT_EQ(t.Text(9, 20, 50), Repeat('-', 50));
}

// Unlike the last line, a header line keeps blanks at both ends.
TEST(EditHeader, BlanksAtEitherEndStay) {
  TestProgram t(Keys().Press(key::Home).Press(key::CtrlEnd).Type("  ACME  ").Press(key::F1));
  EditHeader(t.program);
  EXPECT_EQ(t.settings()[35], "  ACME  ");
}

TEST(EditHeader, OverlongLineIsCutToTheFieldWhenLeft) {
  TestProgram t(Keys().Press(key::Enter, 6));
  t.settings()[40] = Repeat('x', 60);
  EditHeader(t.program);
  EXPECT_EQ(t.settings()[40], Repeat('x', 50));
}

// 12 + 20 + 12 + 15 + 20 = 79 characters, which is one short of the 80-column row that the field
// fills.
const std::string kDefaultLastLine =
    "Sales Rep.: " + Repeat('_', 20) + Repeat(' ', 12) + "Customer Rep.: " + Repeat('_', 20);

TEST(EditLastLine, DrawsTheExplanationAndOpensTheFullField) {
  TestProgram t;
  EXPECT_THROW(EditLastLine(t.program), MemoryConsole::ScriptEnded);
  ExpectSpans(t, {
                     {2, 10, "\xC9" + Repeat('\xCD', 58) + "\xBB", colour::kFrame},
                     {3, 20, "CUSTOMIZED 'LAST PRINTED LINE' ON INVOICE", colour::kTitle},
                     {6, 5, "\xC9" + Repeat('\xCD', 68) + "\xBB", colour::kFrame},
                     {8, 12, "This routine allows you to change the last printed line on",
                      colour::kExplanation},
                     {9, 12, "each invoice to whatever you wish to have printed there.  ",
                      colour::kExplanation},
                     {11, 12, "Your entry will appear on the invoice EXACTLY as you enter",
                      colour::kExplanation},
                     {12, 12, "it below (no auto-centering). To erase the entire entry,  ",
                      colour::kExplanation},
                     {13, 12, "use the Repeat Backspace, or hit 'Home' and then use the  ",
                      colour::kExplanation},
                     {14, 12, "Delete Key. Erasing the entire entry will print a 'Blank' ",
                      colour::kExplanation},
                     {15, 12, "line on the invoice in place of the entry.                ",
                      colour::kExplanation},
                     {17, 5, "\xC8" + Repeat('\xCD', 68) + "\xBC", colour::kFrame},
                     {20, 1, kDefaultLastLine, colour::kField},
                     {20, 80, " ", colour::kScreen},
                 });
  // Column 80 is 1 + 79, the cell right after the default text, which is also the blank span drawn
  // at row 20, column 80.
  EXPECT_EQ(t.console.CursorState().row, 20);
  EXPECT_EQ(t.console.CursorState().column, 80);
}

struct LastLineCase {
  const char* name;
  Key endKey;
};

void PrintTo(const LastLineCase& c, std::ostream* os) { *os << c.name; }

class LastLineEndKeys : public ::testing::TestWithParam<LastLineCase> {};

// Home then CtrlEnd clears the field before typing. Each end key stores the text with its trailing
// blanks cut and its leading blanks kept.
TEST_P(LastLineEndKeys, StoresTheLineWithoutTrailingBlanks) {
  TestProgram t(
      Keys().Press(key::Home).Press(key::CtrlEnd).Type("  Thank you!   ").Press(GetParam().endKey));
  EXPECT_EQ(EditLastLine(t.program), AfterSelection::kPrintedOutputMenu);
  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_EQ(t.settings()[34], "  Thank you!");
}

// On this single field Up ends the editor like the other keys, whereas in the six-line editor it
// moves to the previous line.
INSTANTIATE_TEST_SUITE_P(LastLine, LastLineEndKeys,
                         ::testing::Values(LastLineCase{"Enter", key::Enter},
                                           LastLineCase{"Esc", key::Esc},
                                           LastLineCase{"F1", key::F1},
                                           LastLineCase{"F10", key::F10},
                                           LastLineCase{"Up", key::Up}),
                         [](const auto& param) { return std::string(param.param.name); });

// Cutting trailing blanks from a line of blanks leaves an empty entry.
TEST(EditLastLine, LineOfBlanksBecomesEmpty) {
  TestProgram t(Keys().Press(key::Home).Press(key::CtrlEnd).Type("   ").Press(key::Enter));
  EditLastLine(t.program);
  EXPECT_EQ(t.settings()[34], "");
}

// The default text ends in underscores, so it has no trailing blank to cut.
TEST(EditLastLine, DefaultLineIsKeptWhole) {
  TestProgram t(Keys().Press(key::Enter));
  EditLastLine(t.program);
  EXPECT_EQ(t.settings()[34], kDefaultLastLine);
}

}  // namespace
}  // namespace cnf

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
  EXPECT_THROW(EditHeader(t.program), MemoryConsole::ScriptEnded);
  ExpectSpans(t, {
                     {2, 5, "\xC9" + Repeat('\xCD', 69) + "\xBB", 0x0F},
                     {3, 19, "HEADER DATA - YOUR NAME, ADDRESS & TELEPHONE", 0x0F},
                     {6, 5, "\xC9" + Repeat('\xCD', 69) + "\xBB", 0x0F},
                     {8, 9, "Line #1:", 0x0E},
                     {8, 20, Field("YOUR COMPANY'S NAME & ADDRESS GOES HERE"), 0x0F},
                     {9, 9, "Line #2:", 0x0E},
                     {9, 20, Field("To Insert Your Own Personal Data"), 0x0F},
                     {10, 9, "Line #3:", 0x0E},
                     {10, 20, Field(""), 0x0F},
                     {11, 9, "Line #4:", 0x0E},
                     {12, 9, "Line #5:", 0x0E},
                     {13, 9, "Line #6:", 0x0E},
                     {13, 20, Repeat('x', 50) + Repeat(' ', 5) + "\xBA", 0x0F},
                     {14, 5, "\xBA" + Repeat(' ', 69) + "\xBA", 0x0F},
                     {15, 5, "\xC8" + Repeat('\xCD', 69) + "\xBC", 0x0F},
                     {19, 9, "\xC9" + Repeat('\xCD', 61) + "\xBB", 0x4F},
                     {20, 9, "\xBA  ", 0x4F},
                     {20, 12, "   CHANGE or DELETE ABOVE TEXT - REPLACE WITH YOUR OWN   ", 0x0F},
                     {20, 69, "  \xBA", 0x4F},
                     {24, 1, Repeat('_', 80), 0x17},
                 });
  EXPECT_EQ(t.console.CursorState().row, 8);
  EXPECT_EQ(t.console.CursorState().column, 20 + 39);
}

TEST(EditFooter, ShowsItsOwnTitleAndLines) {
  TestProgram t;
  EXPECT_THROW(EditFooter(t.program), MemoryConsole::ScriptEnded);
  ExpectSpans(t, {
                     {3, 18, "FOOTER DATA - MOTTOS, THANK YOU MESSAGES, ETC.", 0x0F},
                     {8, 20, Field("WE APPRECIATE YOUR BUSINESS"), 0x0F},
                 });
}

struct LinesCase {
  const char* name;
  std::vector<std::string> keys;
  std::map<int, std::string> appended;  // line number -> text added at its end
  int tones = 0;
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class SixLinePaths : public ::testing::TestWithParam<LinesCase> {};

// Typing at a line's field appends to its text, so the appended texts show
// which lines were visited and in what state each was left.
void RunSixLines(const LinesCase& c, bool footer) {
  TestProgram t(c.keys);
  const int first = footer ? 41 : 35;
  SettingsTable expected = t.settings();
  for (const auto& [line, text] : c.appended) expected[first + line - 1] += text;

  EXPECT_EQ(footer ? EditFooter(t.program) : EditHeader(t.program),
            AfterSelection::kPrintedOutputMenu);

  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_EQ(t.settings(), expected);
  EXPECT_EQ(t.console.Tones(), c.tones);
}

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

const std::string kDefaultLastLine =
    "Sales Rep.: " + Repeat('_', 20) + Repeat(' ', 12) + "Customer Rep.: " + Repeat('_', 20);

TEST(EditLastLine, DrawsTheExplanationAndOpensTheFullField) {
  TestProgram t;
  EXPECT_THROW(EditLastLine(t.program), MemoryConsole::ScriptEnded);
  ExpectSpans(t, {
                     {2, 10, "\xC9" + Repeat('\xCD', 58) + "\xBB", 0x0F},
                     {3, 20, "CUSTOMIZED 'LAST PRINTED LINE' ON INVOICE", 0x0F},
                     {6, 5, "\xC9" + Repeat('\xCD', 68) + "\xBB", 0x0F},
                     {8, 12, "This routine allows you to change the last printed line on", 0x0E},
                     {9, 12, "each invoice to whatever you wish to have printed there.  ", 0x0E},
                     {11, 12, "Your entry will appear on the invoice EXACTLY as you enter", 0x0E},
                     {12, 12, "it below (no auto-centering). To erase the entire entry,  ", 0x0E},
                     {13, 12, "use the Repeat Backspace, or hit 'Home' and then use the  ", 0x0E},
                     {14, 12, "Delete Key. Erasing the entire entry will print a 'Blank' ", 0x0E},
                     {15, 12, "line on the invoice in place of the entry.                ", 0x0E},
                     {17, 5, "\xC8" + Repeat('\xCD', 68) + "\xBC", 0x0F},
                     {20, 1, kDefaultLastLine, 0x0E},
                     {20, 80, " ", 0x1F},
                 });
  EXPECT_EQ(t.console.CursorState().row, 20);
  EXPECT_EQ(t.console.CursorState().column, 80);
}

struct LastLineCase {
  const char* name;
  std::string endKey;
};

void PrintTo(const LastLineCase& c, std::ostream* os) { *os << c.name; }

class LastLineEndKeys : public ::testing::TestWithParam<LastLineCase> {};

TEST_P(LastLineEndKeys, StoresTheLineWithoutTrailingBlanks) {
  TestProgram t(
      Keys().Press(key::Home).Press(key::CtrlEnd).Type("  Thank you!   ").Press(GetParam().endKey));
  EXPECT_EQ(EditLastLine(t.program), AfterSelection::kPrintedOutputMenu);
  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_EQ(t.settings()[34], "  Thank you!");
}

INSTANTIATE_TEST_SUITE_P(LastLine, LastLineEndKeys,
                         ::testing::Values(LastLineCase{"Enter", key::Enter},
                                           LastLineCase{"Esc", key::Esc},
                                           LastLineCase{"F1", key::F1},
                                           LastLineCase{"F10", key::F10},
                                           LastLineCase{"Up", key::Up}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(EditLastLine, LineOfBlanksBecomesEmpty) {
  TestProgram t(Keys().Press(key::Home).Press(key::CtrlEnd).Type("   ").Press(key::Enter));
  EditLastLine(t.program);
  EXPECT_EQ(t.settings()[34], "");
}

TEST(EditLastLine, DefaultLineIsKeptWhole) {
  TestProgram t(Keys().Press(key::Enter));
  EditLastLine(t.program);
  EXPECT_EQ(t.settings()[34], kDefaultLastLine);
}

}  // namespace
}  // namespace cnf

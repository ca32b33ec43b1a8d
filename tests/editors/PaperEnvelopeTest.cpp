/*
 * Tests the paper choice, which writes the letterhead flag (entry 31) and the start line (entry
 * 32), and the envelope choice, which writes the address tab (entry 33). Each choice reads one A/B
 * key, refusing other keys with a tone. One branch then asks for a number in a digit-only field
 * that rings a bell for any other character and is checked on Enter, F1 or F10. A refused number
 * sounds a tone and empties the field for another try. The paths also differ in their return:
 * blank paper and window envelopes return to the main menu, while every other path returns to the
 * printed-output menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/Envelope.h"
#include "editors/Paper.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::ExpectSpans;
using test::Keys;
using test::Span;
using test::TestProgram;

std::string Repeat(char ch, std::size_t count) { return std::string(count, ch); }

// Values no path writes, so that every write shows.
void Preset(TestProgram& t) {
  t.settings()[31] = "?";
  t.settings()[32] = "9";
  t.settings()[33] = "12";
}

TEST(ChoosePaper, DrawsTheChoiceAndThenAsksTheStartLine) {
  // B chooses stationery, which goes on to ask for the start line.
  TestProgram t(Keys().Type("B"));
  Preset(t);
  // The script ends at the start-line field, so the screen is checked while that field is waiting
  // for input.
  EXPECT_THROW(ChoosePaper(t.program), MemoryConsole::ScriptEnded);
  ExpectSpans(
      t, {
             {2, 5, "\xC9" + Repeat('\xCD', 68) + "\xBB", colour::kFrame},
             {4, 22, "USE PLAIN PAPER OR PRINTED STATIONERY", colour::kTitle},
             {6, 9, "ORVO-MAXI offers the ability to print Invoices and Statements on",
              colour::kExplanation},
             {7, 9, "ordinary  8.5 x 11  continous form computer paper, upon which it",
              colour::kExplanation},
             {8, 9, "creates a kind of Letterhead containing your return address.    ",
              colour::kExplanation},
             {10, 9, "But it also has the ability to skip printing the Letterhead and ",
              colour::kExplanation},
             {11, 9, "allow the use of Pre-Printed User's Stationery for the printing ",
              colour::kExplanation},
             {12, 9, "of Invoices and Statements (providing the Pre-Printed Letterhead",
              colour::kExplanation},
             {13, 9, "is completely contained within the top 15 lines of a page).     ",
              colour::kExplanation},
             {15, 13, "A - Use Blank Unprinted Paper for Invoices & Statements ", colour::kOption},
             {16, 13, "B - Use Pre-Printed Stationery for Invoices & Statements", colour::kOption},
             {18, 26, "MAKE YOUR SELECTION - (A/B): ", colour::kQuestion},
             {18, 55, "B", colour::kPrompt},
             {20, 15, "BEGIN PRINTING HOW MANY LINES DOWN FROM TOP OF PAGE?", colour::kQuestion},
             {21, 26, "Make Your Selection (0 to 15): ", colour::kQuestion},
             {21, 57, "--", colour::kPlainField},
             {23, 5, "\xC8" + Repeat('\xCD', 68) + "\xBC", colour::kFrame},
         });
  EXPECT_EQ(t.settings()[31], "FALSE") << "stationery is stored before the start line is asked";
  EXPECT_EQ(t.settings()[32], "") << "the start line stays empty while it is asked";
  // Column 57 is 26 plus the 31 characters of the "Make Your Selection (0 to 15): " prompt, which
  // is the first cell of the two-cell field.
  EXPECT_EQ(t.console.CursorState().row, 21);
  EXPECT_EQ(t.console.CursorState().column, 57);
}

TEST(ChoosePaper, RefusedStartLineIsAskedAgainWithAnEmptyField) {
  // 16 is above the 0 to 15 range, so Enter refuses it.
  TestProgram t(Keys().Type("B16").Press(key::Enter));
  EXPECT_THROW(ChoosePaper(t.program), MemoryConsole::ScriptEnded);
  EXPECT_EQ(t.console.Tones(), 1);
  EXPECT_EQ(t.Text(21, 57, 2), "--");
}

// One scripted path through ChoosePaper together with the entries and return value it must leave.
struct PaperCase {
  const char* name;
  std::vector<Key> keys;
  std::string letterhead;  // entry 31
  std::string startLine;   // entry 32
  AfterSelection ends;
  // Tones count refused keys at the A/B question and refused start lines.
  int tones = 0;
  // Bells count characters that the digit-only field refuses as they are typed.
  int bells = 0;
};

void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.name; }

class ChoosePaperPaths : public ::testing::TestWithParam<PaperCase> {};

// Entry 33 must keep its preset "12" on every path, because ChoosePaper never writes the tab.
TEST_P(ChoosePaperPaths, StoresTheAnswer) {
  const PaperCase& c = GetParam();
  TestProgram t(c.keys);
  Preset(t);
  EXPECT_EQ(ChoosePaper(t.program), c.ends);
  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_EQ(t.settings()[31], c.letterhead);
  EXPECT_EQ(t.settings()[32], c.startLine);
  EXPECT_EQ(t.settings()[33], "12");
  EXPECT_EQ(t.console.Tones(), c.tones);
  EXPECT_EQ(t.console.Bells(), c.bells);
}

// Short names for the two returns, shared with the envelope cases below.
constexpr auto kMainMenu = AfterSelection::kMainMenu;
constexpr auto kMenu = AfterSelection::kPrintedOutputMenu;

// Blank paper takes A or a, stores "0" as the start line without asking, and ends in the main
// menu. The start line is stored as typed ("07" stays "07"), and an empty field stores "". In
// F10InFieldIsValidatedToo, 99 is refused with one tone, and Esc then leaves the field empty,
// because entry 32 was emptied before the question was asked. FieldTakesDigitsOnly rings two
// bells, one for the "a" and one for the space. Esc, F1 or F10 at the A/B question leave every
// preset in place.
INSTANTIATE_TEST_SUITE_P(
    Paper, ChoosePaperPaths,
    ::testing::Values(
        PaperCase{"BlankPaper", Keys().Type("A"), "TRUE", "0", kMainMenu},
        PaperCase{"BlankPaperLowerCase", Keys().Type("a"), "TRUE", "0", kMainMenu},
        PaperCase{"RefusedKeyThenBlankPaper", Keys().Type("CA"), "TRUE", "0", kMainMenu, 1},
        PaperCase{"StationeryAt15", Keys().Type("B15").Press(key::Enter), "FALSE", "15", kMenu},
        PaperCase{"StationeryAt16AskedAgain",
                  Keys().Type("B16").Press(key::Enter).Type("7").Press(key::Enter), "FALSE", "7",
                  kMenu, 1},
        PaperCase{"StationeryEmpty", Keys().Type("b").Press(key::Enter), "FALSE", "", kMenu},
        PaperCase{"StationeryKeepsLeadingZero", Keys().Type("B07").Press(key::Enter), "FALSE", "07",
                  kMenu},
        PaperCase{"F1InFieldIsLikeEnter", Keys().Type("B3").Press(key::F1), "FALSE", "3", kMenu},
        PaperCase{"F10InFieldIsValidatedToo", Keys().Type("B99").Press(key::F10).Press(key::Esc),
                  "FALSE", "", kMenu, 1},
        PaperCase{"FieldTakesDigitsOnly", Keys().Type("Ba 5").Press(key::Enter), "FALSE", "5",
                  kMenu, 0, 2},
        PaperCase{"EscChangesNothing", Keys().Press(key::Esc), "?", "9", kMenu},
        PaperCase{"F1ChangesNothing", Keys().Press(key::F1), "?", "9", kMenu},
        PaperCase{"F10ChangesNothing", Keys().Press(key::F10), "?", "9", kMenu}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ChooseEnvelope, DrawsTheChoiceAndThenAsksTheTabPosition) {
  // A chooses window envelopes, which goes on to ask for the tab.
  TestProgram t(Keys().Type("A"));
  EXPECT_THROW(ChooseEnvelope(t.program), MemoryConsole::ScriptEnded);
  // The typed A is drawn inside the prompt's own span, whereas the paper screen draws its answer
  // as a separate span.
  ExpectSpans(t, {
                     {2, 5, "\xC9" + Repeat('\xCD', 69) + "\xBB", colour::kFrame},
                     {4, 22, "USE WINDOW ENVELOPES OR MAILING LABELS", colour::kTitle},
                     {6, 8, "ORVO offers the ability to use Mailing Labels or Window Envelopes",
                      colour::kExplanation},
                     {7, 8, "for mailing out your Invoices, Customer Statements, and Reports. ",
                      colour::kExplanation},
                     {9, 8, "With Window Envelopes, the Customer's Address  must be positioned",
                      colour::kExplanation},
                     {10, 8, "on the ORVO form  in such a manner that  (when the form is folded",
                      colour::kExplanation},
                     {11, 8, "properly) the address will show through the envelope's window.   ",
                      colour::kExplanation},
                     {13, 8, "This routine allows you to set the Left/Right, or TAB position of",
                      colour::kExplanation},
                     {14, 8, "where the Address will be printed on the various forms. This will",
                      colour::kExplanation},
                     {15, 8, "allow ORVO to be used with many different styles of Envelopes.   ",
                      colour::kExplanation},
                     {17, 20, "A - Use Window Envelopes For Mailing Forms", colour::kOption},
                     {18, 20, "B - Use Mailing Labels For Mailing Forms  ", colour::kOption},
                     {20, 26, "MAKE YOUR SELECTION - (A/B): A", colour::kPrompt},
                     {21, 19, "Enter TAB Position For Address - (1 to 45): ", colour::kPrompt},
                     {21, 63, "--", colour::kPlainField},
                     {23, 5, "\xC8" + Repeat('\xCD', 69) + "\xBC", colour::kFrame},
                 });
  // Column 63 is 19 plus the 44 characters of the tab prompt, which is the first cell of the
  // field.
  EXPECT_EQ(t.console.CursorState().row, 21);
  EXPECT_EQ(t.console.CursorState().column, 63);
}

// 46 is above the 1 to 45 range. Unlike entry 32 on the paper screen, entry 33 keeps its old value
// while the question is asked.
TEST(ChooseEnvelope, RefusedTabLeavesTheEntryAndEmptiesTheField) {
  TestProgram t(Keys().Type("A46").Press(key::Enter));
  Preset(t);
  EXPECT_THROW(ChooseEnvelope(t.program), MemoryConsole::ScriptEnded);
  EXPECT_EQ(t.console.Tones(), 1);
  EXPECT_EQ(t.Text(21, 63, 2), "--");
  EXPECT_EQ(t.settings()[33], "12");
}

// One scripted path through ChooseEnvelope, with the tab it must leave and the return it must
// give.
struct EnvelopeCase {
  const char* name;
  std::vector<Key> keys;
  std::string tab;  // entry 33
  AfterSelection ends;
  int tones = 0;
  int bells = 0;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }

class ChooseEnvelopePaths : public ::testing::TestWithParam<EnvelopeCase> {};

// Entries 31 and 32 keep their presets, because ChooseEnvelope writes only the tab.
TEST_P(ChooseEnvelopePaths, StoresTheAnswer) {
  const EnvelopeCase& c = GetParam();
  TestProgram t(c.keys);
  Preset(t);
  EXPECT_EQ(ChooseEnvelope(t.program), c.ends);
  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_EQ(t.settings()[33], c.tab);
  EXPECT_EQ(t.settings()[31], "?");
  EXPECT_EQ(t.settings()[32], "9");
  EXPECT_EQ(t.console.Tones(), c.tones);
  EXPECT_EQ(t.console.Bells(), c.bells);
}

// An empty field stores "1". The values 46, 0 and 00 are each refused with a tone, and "07" is
// accepted and stored as typed. Mailing labels (B or b) store "1" without asking and return to the
// printed-output menu, while window envelopes end in the main menu. In FieldTakesDigitsOnly the
// "x" rings the one bell. Esc, F1 or F10 at the A/B question leave "12" in place.
INSTANTIATE_TEST_SUITE_P(
    Envelope, ChooseEnvelopePaths,
    ::testing::Values(
        EnvelopeCase{"WindowAt45", Keys().Type("A45").Press(key::Enter), "45", kMainMenu},
        EnvelopeCase{"WindowAt9LowerCase", Keys().Type("a9").Press(key::Enter), "9", kMainMenu},
        EnvelopeCase{"WindowEmptyMeansOne", Keys().Type("A").Press(key::Enter), "1", kMainMenu},
        EnvelopeCase{"WindowRefuses46And0And00",
                     Keys()
                         .Type("A46")
                         .Press(key::Enter)
                         .Type("0")
                         .Press(key::Enter)
                         .Type("00")
                         .Press(key::Enter)
                         .Type("07")
                         .Press(key::Enter),
                     "07", kMainMenu, 3},
        EnvelopeCase{"F1InFieldIsLikeEnter", Keys().Type("A7").Press(key::F1), "7", kMainMenu},
        EnvelopeCase{"FieldTakesDigitsOnly", Keys().Type("Ax3").Press(key::Enter), "3", kMainMenu,
                     0, 1},
        EnvelopeCase{"MailingLabels", Keys().Type("B"), "1", kMenu},
        EnvelopeCase{"RefusedKeyThenMailingLabels", Keys().Type("Cb"), "1", kMenu, 1},
        EnvelopeCase{"EscChangesNothing", Keys().Press(key::Esc), "12", kMenu},
        EnvelopeCase{"F1ChangesNothing", Keys().Press(key::F1), "12", kMenu},
        EnvelopeCase{"F10ChangesNothing", Keys().Press(key::F10), "12", kMenu}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace cnf

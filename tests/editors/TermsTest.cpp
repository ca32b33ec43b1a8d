/*
 * Tests for the terms screen, which edits settings entries 20 to 29 in ten 25-character fields.
 * Each test scripts keys, optionally presets entries, runs CustomizeTerms, and checks the drawn
 * spans or the stored terms. A pass that ends through the last field upper-cases every term and
 * pads it to 25 characters. Leaving with F1 or F10 keeps the edits as typed and trimmed. Entries
 * longer than 25 characters are cut as the screen opens, and Up buzzes on the first field.
 */
#include "editors/Terms.h"

#include <gtest/gtest.h>

#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::ExpectSpans;
using test::Keys;
using test::Span;

// Builds the stored form of a term after a completed pass by extending it with blanks to 25
// characters.
std::string Padded(std::string term) {
  term.resize(25, ' ');
  return term;
}

// Entry 21's trailing blanks are not drawn, so its 12 characters are followed by 13 dashes that
// fill the field from column 46 to column 70. The 23-character default term in field 10 leaves two
// dashes.
TEST(TermsScreen, DrawsLabelsAndTermsWithoutTrailingBlanks) {
  test::TestProgram t(Keys().Press(key::F10));
  t.settings()[21] = "PAID - CHECK             ";
  CustomizeTerms(t.program);
  ExpectSpans(t, {
                     {1, 1, " ", colour::kScreen},
                     {2, 24, "\xC9", colour::kFrame},
                     {4, 57, "\xBC", colour::kFrame},
                     {3, 26, " CUSTOMIZE TERMS & CONDITIONS ", colour::kTitle},
                     {7, 9, "\xC9", colour::kFrame},
                     {18, 72, "\xBC", colour::kFrame},
                     {9, 12, "Enter New Terms For Selection #2: ", colour::kLabel},
                     {9, 46, "PAID - CHECK", colour::kValue},
                     {9, 58, "-------------", colour::kLabel},
                     {17, 12, "Enter New Terms For Selection 10: ", colour::kLabel},
                     {17, 46, "SPECIAL PRE-ARRANGEMENT", colour::kValue},
                     {17, 69, "--", colour::kLabel},
                     {25, 60, "F10 = Exit Configure ", colour::kFooterKeys},
                 });
}

// Letters are upper-cased on a completed pass, but the non-ASCII byte in the typed term is kept as
// it is. Field 2 is emptied and ended with Esc, which stores 25 blanks. The preset "due in 5" is
// upper-cased and padded even though its field was only passed with Enter.
TEST(TermsScreen, CompletedPassUpperCasesAndPadsEveryTerm) {
  test::TestProgram t(Keys()
                          .Press(key::Home)
                          .Press(key::CtrlEnd)
                          .Type("net 60 days \x82t")
                          .Press(key::Enter)
                          .Press(key::Home)
                          .Press(key::CtrlEnd)
                          .Press(key::Esc)
                          .Press(key::Enter, 8));
  t.settings()[29] = "due in 5";
  CustomizeTerms(t.program);
  EXPECT_EQ(t.settings()[20], Padded("NET 60 DAYS \x82T"));
  EXPECT_EQ(t.settings()[21], std::string(25, ' '));
  EXPECT_EQ(t.settings()[22], Padded("PAID - CREDIT CARD"));
  EXPECT_EQ(t.settings()[29], Padded("DUE IN 5"));
  for (int entry = 20; entry <= 29; ++entry) EXPECT_EQ(t.settings()[entry].size(), 25u) << entry;
  EXPECT_EQ(t.console.Tones(), 0);
  EXPECT_TRUE(t.console.ScriptDone());
}

class TermsLeaving : public ::testing::TestWithParam<Key> {};

// Enter passes field 1, and field 2 is emptied, typed in lower case and left with the parameter
// key. The stored term keeps its lower case and loses its trailing blanks, and the untouched
// defaults stay unpadded. The 30-character entry 25 is still cut to 25.
TEST_P(TermsLeaving, KeepsLowerCaseWithoutPadding) {
  test::TestProgram t(Keys()
                          .Press(key::Enter)
                          .Press(key::Home)
                          .Press(key::CtrlEnd)
                          .Type("net 60 days  ")
                          .Press(GetParam()));
  t.settings()[25] = std::string(30, 'X');
  CustomizeTerms(t.program);
  EXPECT_EQ(t.settings()[20], "PAID - CASH");
  EXPECT_EQ(t.settings()[21], "net 60 days");
  EXPECT_EQ(t.settings()[22], "PAID - CREDIT CARD");
  EXPECT_EQ(t.settings()[25], std::string(25, 'X')) << "cut as the screen opens";
  EXPECT_TRUE(t.console.ScriptDone());
}

INSTANTIATE_TEST_SUITE_P(Keys, TermsLeaving, ::testing::Values(key::F1, key::F10),
                         [](const auto& param) { return param.param == key::F1 ? "F1" : "F10"; });

// Up on field 1 gives one tone, and "!" is then added at the end of "PAID - CASH", where the
// cursor opens. Nine Enters reach field 10, and Up returns to field 9, where "?" is added. Two
// Enters then finish fields 9 and 10.
TEST(TermsScreen, UpArrowBuzzesOnTheFirstFieldAndGoesBackOnTheOthers) {
  test::TestProgram t(Keys()
                          .Press(key::Up)
                          .Type("!")
                          .Press(key::Enter, 9)
                          .Press(key::Up)  // from field 10 back to field 9
                          .Type("?")
                          .Press(key::Enter, 2));
  CustomizeTerms(t.program);
  EXPECT_EQ(t.console.Tones(), 1);
  EXPECT_EQ(t.settings()[20], Padded("PAID - CASH!"));
  EXPECT_EQ(t.settings()[28], Padded("DUE ON RECEIPT?"));
  EXPECT_EQ(t.settings()[29], Padded("SPECIAL PRE-ARRANGEMENT"));
  EXPECT_TRUE(t.console.ScriptDone());
}

// The first call pads every term. On the second visit the open field shows all 25 cells and the
// cursor sits at column 46 + 25 = 71, while the unopened field 2 shows its term trimmed and
// followed by dashes.
TEST(TermsScreen, SecondVisitOpensFullFieldsButShowsTermsTrimmed) {
  test::TestProgram t(Keys().Press(key::Enter, 10).Press(key::F1));
  CustomizeTerms(t.program);
  CustomizeTerms(t.program);
  EXPECT_EQ(t.Text(8, 46, 25), Padded("PAID - CASH")) << "the open field holds 25 characters";
  EXPECT_EQ(t.Text(9, 46, 25), "PAID - CHECK-------------");
  EXPECT_EQ(t.console.CursorState().column, 71) << "cursor just after the full field";
  EXPECT_TRUE(t.console.ScriptDone());
}

}  // namespace
}  // namespace cnf

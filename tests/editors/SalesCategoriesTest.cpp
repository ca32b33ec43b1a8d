/*
 * Tests for the sales-category rename screen, which edits settings entries 1 to 11 in eleven
 * 11-character fields. Each test builds a TestProgram from a key script, optionally presets
 * entries, calls RenameSalesCategories, then checks the drawn spans, the stored entries, the tone
 * count, KeyResult and whether every scripted key was read. A pass that ends through the last
 * field pads every name to eleven characters. Leaving early with F1 or F10 keeps the edits made so
 * far, unpadded. Up buzzes on the first field and goes back one field on the others.
 */
#include "editors/SalesCategories.h"

#include <gtest/gtest.h>

#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::ExpectSpans;
using test::Keys;
using test::Span;

const Key kBackspace = key::Backspace;

// Entry 3's trailing blanks are not drawn, so "Tools" at column 54 is followed by six dashes that
// fill the 11-cell field up to column 65. Entry 11 is labelled by its own default name instead of
// a number. Only field 1 is drawn in the open-field colour, because F1 ends the screen there.
TEST(SalesCategoriesScreen, DrawsLabelsAndNamesWithoutTrailingBlanks) {
  test::TestProgram t(Keys().Press(key::F1));
  t.settings()[3] = "Tools      ";
  RenameSalesCategories(t.program);
  ExpectSpans(t, {
                     {1, 1, " ", colour::kScreen},
                     {2, 24, "\xC9", colour::kFrame},
                     {4, 55, "\xBC", colour::kFrame},
                     {3, 25, " RENAME ALL SALES CATEGORIES ", colour::kTitle},
                     {7, 12, "\xC9", colour::kFrame},
                     {19, 67, "\xBC", colour::kFrame},
                     {9, 16, "Enter New Name For Sales Category #2: ", colour::kMenuLine},
                     {9, 54, "Sale Cat #2", colour::kValue},
                     {10, 54, "Tools", colour::kValue},
                     {10, 59, "------", colour::kMenuLine},
                     {17, 16, "Enter New Name For Sales Category 10: ", colour::kMenuLine},
                     {18, 16, "Enter New Name For 'LABOR CHRGS'....: ", colour::kMenuLine},
                     {18, 54, "LABOR CHRGS", colour::kValue},
                     {8, 54, "Sale Cat #1", colour::kField},  // the open field
                     {25, 2, "F1 = Previous Menu", colour::kFooterKeys},
                 });
}

// Field 1 is emptied and given "Parts  ". Field 2 is emptied and ended with Esc, so entry 2
// becomes eleven blanks. Down ends field 3 unchanged, and eight Enters pass fields 4 to 11. The
// preset "Misc" is padded even though its field was only passed through, and KeyResult is left at
// 13 by the final Enter.
TEST(SalesCategoriesScreen, CompletedPassPadsEveryNameToElevenCharacters) {
  test::TestProgram t(Keys()
                          .Press(key::Home)
                          .Press(key::CtrlEnd)
                          .Type("Parts  ")
                          .Press(key::Enter)
                          .Press(key::Home)
                          .Press(key::CtrlEnd)
                          .Press(key::Esc)  // Esc goes on like Enter
                          .Press(key::Down)
                          .Press(key::Enter, 8));
  t.settings()[4] = "Misc";
  RenameSalesCategories(t.program);
  EXPECT_EQ(t.settings()[1], "Parts      ");
  EXPECT_EQ(t.settings()[2], std::string(11, ' '));
  EXPECT_EQ(t.settings()[3], "Sale Cat #3");
  EXPECT_EQ(t.settings()[4], "Misc       ");
  EXPECT_EQ(t.settings()[11], "LABOR CHRGS");
  for (int entry = 1; entry <= 11; ++entry) EXPECT_EQ(t.settings()[entry].size(), 11u) << entry;
  EXPECT_EQ(t.program.KeyResult, 13);
  EXPECT_EQ(t.console.Tones(), 0);
  EXPECT_TRUE(t.console.ScriptDone());
}

// Parameterised by the key, F1 or F10, that leaves the screen partway through.
class SalesCategoriesLeaving : public ::testing::TestWithParam<Key> {};

// Four Enters pass fields 1 to 4, and field 5 is emptied, retyped and left with the parameter key.
// The stored "Misc" loses its typed blanks, and entries 2 and 7 stay short. Entry 9 is still cut
// to 11 characters although its field is never reached, and KeyResult ends as the negated key
// code.
TEST_P(SalesCategoriesLeaving, KeepsEditsSoFarWithoutPadding) {
  test::TestProgram t(Keys()
                          .Press(key::Enter, 4)
                          .Press(key::Home)
                          .Press(key::CtrlEnd)
                          .Type("Misc  ")
                          .Press(GetParam()));
  t.settings()[2] = "Ab";
  t.settings()[7] = "Short";
  t.settings()[9] = "A name far too long";
  RenameSalesCategories(t.program);
  EXPECT_EQ(t.settings()[2], "Ab");
  EXPECT_EQ(t.settings()[5], "Misc");
  EXPECT_EQ(t.settings()[7], "Short");
  EXPECT_EQ(t.settings()[9], "A name far ") << "cut as the screen opens";
  EXPECT_EQ(t.program.KeyResult, GetParam().Code() * -1);
  EXPECT_TRUE(t.console.ScriptDone());
}

INSTANTIATE_TEST_SUITE_P(Keys, SalesCategoriesLeaving, ::testing::Values(key::F1, key::F10),
                         [](const auto& param) { return param.param == key::F1 ? "F1" : "F10"; });

// Up on field 1 gives one tone and stays there. Backspace then removes the last character of "Sale
// Cat #1", which shows that the field opens with the cursor at the end of its text. Ten Enters
// reach field 11, and Up returns to field 10, where "Sale Cat 10" becomes "Sale Cat 1B". Two more
// Enters finish fields 10 and 11.
TEST(SalesCategoriesScreen, UpArrowBuzzesOnTheFirstFieldAndGoesBackOnTheOthers) {
  test::TestProgram t(Keys()
                          .Press(key::Up)
                          .Press(kBackspace)
                          .Type("A")
                          .Press(key::Enter, 10)
                          .Press(key::Up)  // from field 11 back to field 10
                          .Press(kBackspace)
                          .Type("B")
                          .Press(key::Enter, 2));
  RenameSalesCategories(t.program);
  EXPECT_EQ(t.console.Tones(), 1);
  EXPECT_EQ(t.settings()[1], "Sale Cat #A");
  EXPECT_EQ(t.settings()[10], "Sale Cat 1B");
  EXPECT_EQ(t.settings()[11], "LABOR CHRGS");
  EXPECT_TRUE(t.console.ScriptDone());
}

// The first call pads entries 1 and 2 to 11 characters. On the second call the open field shows
// all 11 cells, blanks included, and leaves the cursor at column 54 + 11 = 65, while the unopened
// field 2 shows "Labor" followed by dashes. F1 then stores field 1 trimmed, and entry 2 keeps the
// padding it got on the first pass.
TEST(SalesCategoriesScreen, SecondVisitOpensFullFieldsButShowsNamesTrimmed) {
  test::TestProgram t(Keys().Press(key::Enter, 11).Press(key::F1));
  t.settings()[1] = "Parts";
  t.settings()[2] = "Labor";
  RenameSalesCategories(t.program);
  RenameSalesCategories(t.program);
  EXPECT_EQ(t.Text(8, 54, 12), "Parts       ") << "the open field holds 11 characters";
  EXPECT_EQ(t.Text(9, 54, 11), "Labor------");
  EXPECT_EQ(t.console.CursorState().column, 65) << "cursor just after the full field";
  EXPECT_EQ(t.settings()[1], "Parts") << "F1 leaves the name trimmed";
  EXPECT_EQ(t.settings()[2], "Labor      ");
  EXPECT_TRUE(t.console.ScriptDone());
}

}  // namespace
}  // namespace cnf

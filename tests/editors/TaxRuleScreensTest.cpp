/*
 * Tests for the labor-tax and shipping-tax choice screens, which set settings entries 14 and 15
 * respectively to "FALSE" for A or "TRUE" for B. One table-driven test runs either screen on a key
 * script. It compares the whole settings table with a copy in which only the target entry changed,
 * so a write to any other entry fails the test. Two drawing tests check the frames, the text
 * positions, the echoed choice, the border and the cursor.
 */
#include <gtest/gtest.h>

#include "editors/LaborTax.h"
#include "editors/ShippingTax.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::ExpectSpans;
using test::Keys;
using test::Span;

// The screen is held as a function pointer so that one table covers both screens. The entry field
// gives the settings index that the screen is expected to write.
struct RuleCase {
  const char* name;
  void (*screen)(Program&);
  int entry;
  std::string before;
  std::vector<Key> keys;
  std::string after;
  int tones;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class TaxRuleChoice : public ::testing::TestWithParam<RuleCase> {};

// The expected table is copied after the preset is applied and before the screen runs, so it
// captures every other entry exactly as the screen found it.
TEST_P(TaxRuleChoice, SetsTheEntry) {
  const RuleCase& c = GetParam();
  test::TestProgram t(c.keys);
  t.settings()[c.entry] = c.before;
  SettingsTable expected = t.settings();
  expected[c.entry] = c.after;
  c.screen(t.program);
  EXPECT_EQ(t.settings()[c.entry], c.after);
  EXPECT_TRUE(t.settings() == expected) << "no other entry changes";
  EXPECT_EQ(t.console.Tones(), c.tones);
  EXPECT_TRUE(t.console.ScriptDone());
}

// Both letter cases are accepted, and choosing the value the entry already has leaves it
// unchanged. In LaborRefusesOtherKeys, "c", "1", space, Up and Enter are each refused with a tone,
// which gives 5 tones before "A" is taken. Esc, F1 and F10 leave the entry as it was.
INSTANTIATE_TEST_SUITE_P(
    Keys, TaxRuleChoice,
    ::testing::Values(
        RuleCase{"LaborLowerCaseA", SetLaborTax, 14, "TRUE", Keys().Type("a"), "FALSE", 0},
        RuleCase{"LaborB", SetLaborTax, 14, "FALSE", Keys().Type("B"), "TRUE", 0},
        RuleCase{"LaborRefusesOtherKeys", SetLaborTax, 14, "TRUE",
                 Keys().Type("c1 ").Press(key::Up).Press(key::Enter).Type("A"), "FALSE", 5},
        RuleCase{"LaborEscKeeps", SetLaborTax, 14, "TRUE", Keys().Press(key::Esc), "TRUE", 0},
        RuleCase{"LaborF1Keeps", SetLaborTax, 14, "FALSE", Keys().Press(key::F1), "FALSE", 0},
        RuleCase{"LaborSameValueAgain", SetLaborTax, 14, "TRUE", Keys().Type("b"), "TRUE", 0},
        RuleCase{"ShippingB", SetShippingTax, 15, "FALSE", Keys().Type("B"), "TRUE", 0},
        RuleCase{"ShippingA", SetShippingTax, 15, "TRUE", Keys().Type("A"), "FALSE", 0},
        RuleCase{"ShippingEscKeeps", SetShippingTax, 15, "FALSE", Keys().Press(key::Esc), "FALSE",
                 0},
        RuleCase{"ShippingF10Keeps", SetShippingTax, 15, "TRUE", Keys().Press(key::F10), "TRUE",
                 0}),
    [](const auto& param) { return std::string(param.param.name); });

// Strings checked at each frame's top-left and bottom-right span below.
const std::string kTopLeft = "\xC9", kBottomRight = "\xBC";

// The typed "a" is echoed as "A" right after the prompt, and the border ends in the menu border
// colour.
TEST(LaborTaxScreen, DrawsTextsCentredAndEchoesTheChoiceAfterThePrompt) {
  test::TestProgram t(Keys().Type("a"));
  SetLaborTax(t.program);
  ExpectSpans(t, {
                     {1, 1, " ", colour::kScreen},
                     {2, 25, kTopLeft, colour::kFrame},
                     {4, 54, kBottomRight, colour::kFrame},
                     {6, 7, kTopLeft, colour::kFrame},
                     {20, 74, kBottomRight, colour::kFrame},
                     {3, 28, "SALES TAX & LABOR CHARGES", colour::kExplanation},
                     {8, 10, "In some States, LABOR CHARGES are never included in Sales Tax ",
                      colour::kExplanation},
                     {12, 10, "work according to your own State's regulations in this matter.",
                      colour::kExplanation},
                     {14, 10, "A - NO LABOR TAX - Never Charge Sales Tax On Labor Charges    ",
                      colour::kOption},
                     {15, 10, "B - TAX ON LABOR - Charge Tax On Labor When Account Is Taxable",
                      colour::kOption},
                     {17, 27, "ENTER YOUR SELECTION (A/B): A", colour::kQuestion},
                     {25, 2, "F1 = Previous Menu", colour::kFooterKeys},
                 });
  EXPECT_EQ(t.console.Border(), colour::kMenuBorder);
}

// Esc makes no choice, so the cell after the prompt stays blank and the cursor stays there, at
// column 27 + 28 = 55. Row 11 is cleared across the 70 cells between columns 6 and 75 in the frame
// colour.
TEST(ShippingTaxScreen, DrawsTextsCentredAndLeavesRow11Empty) {
  test::TestProgram t(Keys().Press(key::Esc));
  SetShippingTax(t.program);
  ExpectSpans(
      t, {
             {2, 25, kTopLeft, colour::kFrame},
             {4, 56, kBottomRight, colour::kFrame},
             {6, 5, kTopLeft, colour::kFrame},
             {20, 76, kBottomRight, colour::kFrame},
             {3, 27, "SALES TAX & SHIPPING CHARGES", colour::kExplanation},
             {8, 9, "In some places, SHIPPING charges are never included in Sales Tax",
              colour::kExplanation},
             {10, 9, "sometimes subject to Sales Tax charges.                         ",
              colour::kExplanation},
             {11, 6, std::string(70, ' '), colour::kFrame},
             {12, 9, "This routine lets you set up 'QX.EXE' to work according to your ",
              colour::kExplanation},
             {13, 9, "own local regulations governing this matter.                    ",
              colour::kExplanation},
             {15, 14, "A - NO SHIPPING TAX - NO Sales Tax On Shipping Charges ", colour::kOption},
             {16, 14, "B - TAX ON SHIPPING - YES Sales Tax On Shipping Charges", colour::kOption},
             {18, 27, "ENTER YOUR SELECTION (A/B): ", colour::kQuestion},
             {18, 55, " ", colour::kFrame},  // nothing echoed
         });
  EXPECT_EQ(t.console.CursorState().row, 18);
  EXPECT_EQ(t.console.CursorState().column, 55);
}

}  // namespace
}  // namespace cnf

/*
 * Tests for the starting-numbers screen, which edits four settings entries in turn: 12 (customer
 * ID), 13 (invoice number), 19 (copies) and 30 (sales tax rate). Each test scripts keys, presets
 * entries, runs SetStartingNumbers, and checks the drawn spans or the stored values along with the
 * tone count. A table of parameterised scenarios covers factory defaults, digit filtering, cutting
 * and padding, Up navigation, F1 and F10, and the refused rates. Each field also rewrites a
 * centred hint on row 18.
 */
#include "editors/StartingNumbers.h"

#include <gtest/gtest.h>

#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::ExpectSpans;
using test::Keys;
using test::Span;

const Key kBackspace = key::Backspace;

// Appends the keys that empty the open field.
Keys& Clear(Keys& keys) { return keys.Press(key::Home).Press(key::CtrlEnd); }
// Lets a temporary Keys() be passed straight into Clear. Inside, the named parameter is an lvalue,
// so the call goes to the overload above and the result comes back by value.
Keys Clear(Keys&& keys) { return Clear(keys); }

const Key kEnter = key::Enter;

// The open customer field draws "123   " as "123---", so its unused cells show as dashes. The
// unedited 10-character invoice number is drawn in full, " 2 " is drawn trimmed, and the
// 4-character rate leaves the label's last dash visible at column 64. The hint is centred between
// columns 3 and 77: 19 blanks, 35 characters of text, then 21 blanks ending at column 78.
TEST(StartingNumbersScreen, DrawsLabelsCurrentValuesAndTheFirstHint) {
  test::TestProgram t(Keys().Press(key::F1));
  t.settings()[12] = "123   ";
  t.settings()[13] = "1234567890";
  t.settings()[19] = " 2 ";
  t.settings()[30] = ".065";
  SetStartingNumbers(t.program);
  ExpectSpans(t, {
                     {1, 1, " ", colour::kScreen},
                     {2, 20, "\xC9", colour::kFrame},
                     {4, 60, "\xBC", colour::kFrame},
                     {6, 7, "\xC9", colour::kFrame},
                     {16, 74, "\xBC", colour::kFrame},
                     {3, 25, "SET STARTING NUMBERS & COPIES", colour::kTitle},
                     {8, 16, "Enter 'STARTING' Customer ID Number.....:   ", colour::kLabel},
                     {8, 60, "123---", colour::kField},  // the open field
                     {10, 16, "Enter 'STARTING' Invoice Number.........:   ", colour::kLabel},
                     {10, 60, "1234567890", colour::kValue},  // longer values are shown in full
                     {12, 16, "Print How Many Copies Of Each Invoice?..:   ", colour::kLabel},
                     {12, 60, "2", colour::kValue},
                     {14, 16, "Enter Your Sales Tax Percentage Rate....:   ", colour::kLabel},
                     {14, 60, ".065", colour::kValue},
                     {14, 64, "-", colour::kLabel},  // the label's last dash
                     {18, 3, std::string(19, ' '), colour::kHint},
                     {18, 22, "(To Start With '1000', Enter '999')", colour::kHint},
                     {18, 57, std::string(21, ' '), colour::kHint},
                     {18, 78, " ", colour::kScreen},
                     {25, 2, "F1 = Previous Menu", colour::kFooterKeys},
                 });
  EXPECT_EQ(t.settings()[12], "123   ");
  EXPECT_EQ(t.settings()[13], "1234567890") << "not cut before its field is edited";
}

// The copies hint is 56 characters long, so it is centred with 8 blanks before it (columns 3 to
// 10) and 11 blanks after it (columns 67 to 77). This shows that the whole row is cleared before
// each hint is written.
TEST(StartingNumbersScreen, EachFieldWritesItsHintOverAClearedRow) {
  // The script runs dry in the copies field, reached back from the tax rate.
  test::TestProgram t(Keys().Press(key::Enter, 3).Press(key::Up));
  // Running out of scripted keys throws ScriptEnded. The test relies on this to stop while the
  // copies field is open, so the screen is inspected in that state.
  EXPECT_THROW(SetStartingNumbers(t.program), MemoryConsole::ScriptEnded);
  ExpectSpans(
      t, {
             {18, 3, std::string(8, ' '), colour::kHint},
             {18, 11, "(Enter The Number Of Copies Needed For Printed Invoices)", colour::kHint},
             {18, 67, std::string(11, ' '), colour::kHint},
         });
}

// Backspace replaces the default copies "1" with "0", and the rate field is emptied. The stored
// copies become "1", and the empty rate becomes ".000" and is redrawn in the value colour. The
// copies field still shows the typed "0", and the cell after the four rate characters keeps the
// field colour.
TEST(StartingNumbersScreen, ZeroCopiesAndAnEmptyRateAreReplacedAndTheRateShown) {
  test::TestProgram t(Keys()
                          .Press(key::Enter, 2)
                          .Press(kBackspace)
                          .Type("0")
                          .Press(key::Enter)
                          .Press(key::Home)
                          .Press(key::CtrlEnd)
                          .Press(key::Enter));
  SetStartingNumbers(t.program);
  EXPECT_EQ(t.settings()[19], "1");
  EXPECT_EQ(t.settings()[30], ".000");
  ExpectSpans(t, {{12, 60, "0", colour::kField},
                  {14, 60, ".000", colour::kValue},
                  {14, 64, "-", colour::kField}});
  EXPECT_TRUE(t.console.ScriptDone());
}

// One table row for StartingNumbersScenario: entries to preset, the key script, the four expected
// stored values and the expected number of tones.
struct NumbersCase {
  const char* name;
  std::vector<std::pair<int, std::string>> preset;
  std::vector<Key> keys;
  std::string customer, invoice, copies, rate;  // entries 12, 13, 19, 30 afterwards
  int tones;
};

// Makes gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const NumbersCase& c, std::ostream* os) { *os << c.name; }

class StartingNumbersScenario : public ::testing::TestWithParam<NumbersCase> {};

// Presets are written after the program is built and before the screen runs, so they replace the
// defaults the screen would otherwise open with.
TEST_P(StartingNumbersScenario, StoresTheFields) {
  const NumbersCase& c = GetParam();
  test::TestProgram t(c.keys);
  for (const auto& [entry, value] : c.preset) t.settings()[entry] = value;
  SetStartingNumbers(t.program);
  EXPECT_EQ(t.settings()[12], c.customer);
  EXPECT_EQ(t.settings()[13], c.invoice);
  EXPECT_EQ(t.settings()[19], c.copies);
  EXPECT_EQ(t.settings()[30], c.rate);
  EXPECT_EQ(t.console.Tones(), c.tones);
  EXPECT_TRUE(t.console.ScriptDone());
}

// Without presets, the stored values are "0     ", "9999  ", "1" and ".05". The customer and
// invoice values are padded to six once edited, an unedited value keeps its length, copies are
// trimmed, and rates are stored as typed. Only digits reach number fields: typing "1a 2." gives
// "12". F1 or F10 ends the screen from the first two fields, but F1 on copies moves on to the
// rate. Rates 1.0, 5 and 2 are refused with one tone, whether the key was Enter, F10 or Up. The
// rates .999, -.05 and ..5 are accepted.
INSTANTIATE_TEST_SUITE_P(
    Keys, StartingNumbersScenario,
    ::testing::Values(NumbersCase{"EnterThroughFactoryDefaults",
                                  {},
                                  Keys().Press(kEnter, 4),
                                  "0     ",
                                  "9999  ",
                                  "1",
                                  ".05",
                                  0},
                      NumbersCase{"InvoiceNumber999",
                                  {},
                                  Clear(Keys().Press(kEnter)).Type("999").Press(kEnter, 3),
                                  "0     ",
                                  "999   ",
                                  "1",
                                  ".05",
                                  0},
                      NumbersCase{"EmptyCustomerIdStoresZero",
                                  {{12, "123"}},
                                  Clear(Keys()).Press(kEnter, 4),
                                  "0     ",
                                  "9999  ",
                                  "1",
                                  ".05",
                                  0},
                      NumbersCase{"DigitsOnlyInNumberFields",
                                  {{12, ""}},
                                  Keys().Type("1a 2.").Press(kEnter, 4),
                                  "12    ",
                                  "9999  ",
                                  "1",
                                  ".05",
                                  0},
                      NumbersCase{"LongValueIsCutWhenEdited",
                                  {{13, "1234567890"}},
                                  Keys().Press(kEnter, 4),
                                  "0     ",
                                  "123456",
                                  "1",
                                  ".05",
                                  0},
                      NumbersCase{"BlanksAroundCopiesAreRemoved",
                                  {{19, " 2 "}},
                                  Keys().Press(kEnter, 4),
                                  "0     ",
                                  "9999  ",
                                  "2",
                                  ".05",
                                  0},
                      NumbersCase{"UnsetRateOpensWithPoint050",
                                  {{30, ""}},
                                  Keys().Press(kEnter, 4),
                                  "0     ",
                                  "9999  ",
                                  "1",
                                  ".050",
                                  0},
                      NumbersCase{"UpOnCustomerIdEditsItAgain",
                                  {},
                                  Keys().Press(key::Up).Type("5").Press(kEnter, 4),
                                  "05    ",
                                  "9999  ",
                                  "1",
                                  ".05",
                                  0},
                      NumbersCase{
                          "UpGoesBackFieldByField",
                          {},
                          Keys().Press(kEnter, 3).Press(key::Up, 2).Type("1").Press(kEnter, 3),
                          "0     ",
                          "99991 ",
                          "1",
                          ".05",
                          0},
                      NumbersCase{"F1OnCustomerIdEnds",
                                  {},
                                  Clear(Keys()).Type("12").Press(key::F1),
                                  "12    ",
                                  "9999",
                                  "1",
                                  ".05",
                                  0},
                      NumbersCase{"F10OnInvoiceNumberEnds",
                                  {},
                                  Keys().Press(kEnter).Type("7").Press(key::F10),
                                  "0     ",
                                  "99997 ",
                                  "1",
                                  ".05",
                                  0},
                      NumbersCase{"F1OnCopiesGoesOnToTheRate",
                                  {},
                                  Keys()
                                      .Press(kEnter, 2)
                                      .Press(kBackspace)
                                      .Type("4")
                                      .Press(key::F1)
                                      .Type("5")
                                      .Press(key::F1),
                                  "0     ",
                                  "9999  ",
                                  "4",
                                  ".055",
                                  0},
                      NumbersCase{"RatePoint999IsAccepted",
                                  {},
                                  Clear(Keys().Press(kEnter, 3)).Type(".999").Press(kEnter),
                                  "0     ",
                                  "9999  ",
                                  "1",
                                  ".999",
                                  0},
                      NumbersCase{"RateOnePointZeroIsRefusedUntilLowered",
                                  {},
                                  Clear(Keys().Press(kEnter, 3))
                                      .Type("1.0")
                                      .Press(kEnter)
                                      .Press(key::Home)
                                      .Press(key::Delete)
                                      .Press(kEnter),
                                  "0     ",
                                  "9999  ",
                                  "1",
                                  ".0",
                                  1},
                      NumbersCase{"F10WithRateAboveBoundIsRefused",
                                  {},
                                  Clear(Keys().Press(kEnter, 3))
                                      .Type("5")
                                      .Press(key::F10)
                                      .Press(kBackspace)
                                      .Type(".05")
                                      .Press(key::F10),
                                  "0     ",
                                  "9999  ",
                                  "1",
                                  ".05",
                                  1},
                      NumbersCase{"UpWithRateTwoBuzzesAndStays",
                                  {},
                                  Clear(Keys().Press(kEnter, 3))
                                      .Type("2")
                                      .Press(key::Up)
                                      .Press(kBackspace)
                                      .Type(".06")
                                      .Press(kEnter),
                                  "0     ",
                                  "9999  ",
                                  "1",
                                  ".06",
                                  1},
                      NumbersCase{"NegativeRateIsStoredAsTyped",
                                  {},
                                  Clear(Keys().Press(kEnter, 3)).Type("-.05").Press(kEnter),
                                  "0     ",
                                  "9999  ",
                                  "1",
                                  "-.05",
                                  0},
                      NumbersCase{"MalformedRateIsStoredAsTyped",
                                  {},
                                  Clear(Keys().Press(kEnter, 3)).Type("..5").Press(kEnter),
                                  "0     ",
                                  "9999  ",
                                  "1",
                                  "..5",
                                  0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace cnf

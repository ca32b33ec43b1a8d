/*
 * Table-driven tests of ChooseKey. The first suite feeds scripted keys through a TestProgram and
 * checks five things: the returned key, the LastKey and KeyResult left in the program, the buzzes
 * counted as tones, and the echo written at the cursor. The second suite calls the console
 * overload with click targets and checks that mouse reports become keys only through those
 * targets. Every case must use up its whole key script, so a case that stops early or reads a key
 * too many fails.
 */
#include "console/KeyChoice.h"

#include <gtest/gtest.h>

#include "console/MemoryConsole.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::Keys;

// One row of the key-choice table: allowed is the set of accepted characters, keys the scripted
// input, and the other fields the expected outcome; an empty echo means the cell stays blank and
// the cursor does not move.
struct ChoiceCase {
  const char* name;
  std::string allowed;
  std::vector<Key> keys;
  Key lastKey;
  int result;  // the shared state's KeyResult
  // Expected number of error buzzes, one per refused key; RefusedKeysBuzz refuses 1, x, Up and F2
  // before n, so 4.
  int tones;
  std::string echo;  // what stands at the cursor's start position afterwards
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class KeyChoiceTable : public ::testing::TestWithParam<ChoiceCase> {};

// Through the shared state's key choice, which leaves the key's PC text in
// LastKey and how the choice ended in KeyResult.
TEST_P(KeyChoiceTable, Chooses) {
  const ChoiceCase& c = GetParam();
  test::TestProgram t(c.keys);
  MemoryConsole& console = t.console;
  // The cursor stands where PromptBox leaves it after its prompt, row 20 column 61, so the echo
  // lands in that cell.
  console.MoveCursor(20, 61, true);
  // A value no case expects, so each case proves ChooseKey wrote KeyResult rather than leaving it
  // alone.
  t.program.KeyResult = 99;
  EXPECT_EQ(ChooseKey(t.program, c.allowed), c.lastKey);
  EXPECT_EQ(t.program.LastKey, c.lastKey.PcText());
  EXPECT_EQ(t.program.KeyResult, c.result);
  EXPECT_EQ(console.Tones(), c.tones);
  // RowText is zero-based, so index 60 is column 61; the cursor must then have moved one column
  // per echoed character.
  EXPECT_EQ(console.Screen().RowText(20).substr(60, 1), c.echo.empty() ? " " : c.echo);
  EXPECT_EQ(console.CursorState().column, 61 + static_cast<int>(c.echo.size()));
  EXPECT_TRUE(console.ScriptDone());
}

// Esc, F1 and F10 end the choice with KeyResult 27, -59 and -68 and no echo. Enter stands for Y
// where the set holds Y, is kept as itself and echoed where the set holds only A and CR, and is
// refused on a plain YN. Each paste buzzes once whatever it holds, so two pastes give 2 tones and
// one paste of two CRs gives 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyChoiceTable,
    ::testing::Values(
        ChoiceCase{"LowerCaseIsUpperCased", "CDELNPRST", Keys().Type("c"), Key('C'), 0, 0, "C"},
        ChoiceCase{"RefusedKeysBuzz", "CDELNPRST",
                   Keys().Type("1x").Press(key::Up).Press(key::FunctionKey(2)).Type("n"), Key('N'),
                   0, 4, "N"},
        ChoiceCase{"EscEndsWithoutEcho", "AB", Keys().Press(key::Esc), key::Esc, 27, 0, ""},
        ChoiceCase{"F1EndsWithoutEcho", "AB", Keys().Press(key::F1), key::F1, -59, 0, ""},
        ChoiceCase{"F10EndsWithoutEcho", "AB", Keys().Press(key::F10), key::F10, -68, 0, ""},
        ChoiceCase{"EnterMeansYes", "YN\r", Keys().Press(key::Enter), Key('Y'), 0, 0, "Y"},
        ChoiceCase{"EnterAcceptedWhereTheSetHoldsIt", "A\r", Keys().Press(key::Enter), key::Enter,
                   0, 0, "\r"},
        ChoiceCase{"EnterRefusedOnPlainYN", "YN", Keys().Press(key::Enter).Type("n"), Key('N'), 0,
                   1, "N"},
        ChoiceCase{"CtrlLeftIsNotALetter", "CDELNPRST", Keys().Press(key::CtrlLeft).Type("s"),
                   Key('S'), 0, 1, "S"},
        ChoiceCase{"F11AndShiftF1Buzz", "CDELNPRST",
                   Keys().Press(Key::Extended(133)).Press(Key::Extended(84)).Type("s"), Key('S'), 0,
                   2, "S"},
        ChoiceCase{"RefusedKeyBuzzes", "AB", Keys().Press(key::Refused).Type("a"), Key('A'), 0, 1,
                   "A"},
        ChoiceCase{"PasteIsNoAnswer", "CDELNPRST",
                   Keys().Press(Key::Paste("R")).Press(Key::Paste("c\r")).Type("d"), Key('D'), 0, 2,
                   "D"},
        ChoiceCase{"PastedEnterIsNoYes", "YN\r", Keys().Press(Key::Paste("\r\r")).Type("n"),
                   Key('N'), 0, 1, "N"}),
    [](const auto& param) { return std::string(param.param.name); });

// One click case: screen says whether the screen-wide targets, here the footer's F1, may answer,
// and lastKey and tones are the expected outcome.
struct ClickCase {
  const char* name;
  std::vector<Key> keys;
  ScreenClicks screen;
  Key lastKey;
  int tones;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ClicksAtAQuestion : public ::testing::TestWithParam<ClickCase> {};

// A question on "AB" whose targets are the A line (row 10, columns 5-9) and a
// Z line (row 12) it does not take, on a screen whose footer offers F1 (row
// 25, columns 2-19): a left press on a target is its key, refused as that key
// would be; any other mouse report is dropped without a sound.
TEST_P(ClicksAtAQuestion, AreTheTargetsKeys) {
  const ClickCase& c = GetParam();
  MemoryConsole console(c.keys);
  // Targets hold row, first column, last column and key; the footer target is registered on the
  // console itself rather than passed to ChooseKey.
  const ClickTarget footer[] = {{25, 2, 19, key::F1}};
  console.AddScreenTargets(footer);
  const ClickTarget targets[] = {{10, 5, 9, Key('A')}, {12, 5, 9, Key('Z')}};
  // Z is a target but not in AB, so a click on it is refused and buzzes as a typed Z would.
  EXPECT_EQ(ChooseKey(console, "AB", targets, c.screen), c.lastKey);
  EXPECT_EQ(console.Tones(), c.tones);
  // Refusals count as tones; Bells staying 0 shows no case rings the bell instead.
  EXPECT_EQ(console.Bells(), 0);
  EXPECT_TRUE(console.ScriptDone());
}

// WithCtrlHeld shows the report fields run code, column, row: the report at column 7 of row 10
// lands inside the A target. The dropped reports either miss the target by one cell or sit on its
// first cell with other codes or as a release; none makes a sound, so only the typed b answers.
// With kIgnored the footer click is dropped silently and the next click on A still answers.
INSTANTIATE_TEST_SUITE_P(
    Mouse, ClicksAtAQuestion,
    ::testing::Values(ClickCase{"LeftPressOnTheTarget", Keys().Press(key::Click(10, 5)),
                                ScreenClicks::kTaken, Key('A'), 0},
                      ClickCase{"LastCellOfTheTarget", Keys().Press(key::Click(10, 9)),
                                ScreenClicks::kTaken, Key('A'), 0},
                      ClickCase{"WithCtrlHeld", Keys().Press(Key::Mouse({16, 7, 10, true})),
                                ScreenClicks::kTaken, Key('A'), 0},
                      ClickCase{"OtherReportsAreDropped",
                                Keys()
                                    .Press(key::Click(10, 4))
                                    .Press(key::Click(10, 10))
                                    .Press(key::Click(11, 5))
                                    .Press(Key::Mouse({0, 5, 10, false}))
                                    .Press(Key::Mouse({1, 5, 10, true}))
                                    .Press(Key::Mouse({2, 5, 10, true}))
                                    .Press(Key::Mouse({32, 5, 10, true}))
                                    .Press(Key::Mouse({64, 5, 10, true}))
                                    .Press(Key::Mouse({65, 5, 10, true}))
                                    .Type("b"),
                                ScreenClicks::kTaken, Key('B'), 0},
                      ClickCase{"ATargetIsRefusedAsItsKey",
                                Keys().Press(key::Click(12, 5)).Type("a"), ScreenClicks::kTaken,
                                Key('A'), 1},
                      ClickCase{"TheScreensTarget", Keys().Press(key::Click(25, 2)),
                                ScreenClicks::kTaken, key::F1, 0},
                      ClickCase{"OverAnotherScreenItsTargetsAreNot",
                                Keys().Press(key::Click(25, 2)).Press(key::Click(10, 5)),
                                ScreenClicks::kIgnored, Key('A'), 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace cnf

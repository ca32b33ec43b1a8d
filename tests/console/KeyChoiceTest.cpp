#include "console/KeyChoice.h"

#include <gtest/gtest.h>

#include "console/MemoryConsole.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::Keys;

struct ChoiceCase {
  const char* name;
  std::string allowed;
  std::vector<std::string> keys;
  std::string lastKey;
  int result;
  int tones;
  std::string echo;  // what stands at the cursor's start position afterwards
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class KeyChoiceTable : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(KeyChoiceTable, Chooses) {
  const ChoiceCase& c = GetParam();
  MemoryConsole console(c.keys);
  console.MoveCursor(20, 61, true);
  std::string lastKey;
  int result = 99;
  ChooseKey(console, c.allowed, lastKey, result);
  EXPECT_EQ(lastKey, c.lastKey);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(console.Tones(), c.tones);
  EXPECT_EQ(console.Screen().RowText(20).substr(60, 1), c.echo.empty() ? " " : c.echo);
  EXPECT_EQ(console.CursorState().column, 61 + static_cast<int>(c.echo.size()));
  EXPECT_TRUE(console.ScriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyChoiceTable,
    ::testing::Values(
        ChoiceCase{"LowerCaseIsUpperCased", "CDELNPRST", Keys().Type("c"), "C", 0, 0, "C"},
        ChoiceCase{"RefusedKeysBuzz", "CDELNPRST",
                   Keys().Type("1x").Press(key::Up).Press(key::FunctionKey(2)).Type("n"), "N", 0, 4,
                   "N"},
        ChoiceCase{"EscEndsWithoutEcho", "AB", Keys().Press(key::Esc), key::Esc, 27, 0, ""},
        ChoiceCase{"F1EndsWithoutEcho", "AB", Keys().Press(key::F1), key::F1, -59, 0, ""},
        ChoiceCase{"F10EndsWithoutEcho", "AB", Keys().Press(key::F10), key::F10, -68, 0, ""},
        ChoiceCase{"EnterMeansYes", "YN\r", Keys().Press(key::Enter), "Y", 0, 0, "Y"},
        ChoiceCase{"EnterRefusedOnPlainYN", "YN", Keys().Press(key::Enter).Type("n"), "N", 0, 1,
                   "N"},
        ChoiceCase{"CtrlLeftIsNotALetter", "CDELNPRST", Keys().Press(key::CtrlLeft).Type("s"), "S",
                   0, 1, "S"},
        ChoiceCase{"F11AndShiftF1Buzz", "CDELNPRST",
                   Keys().Press(key::Extended(133)).Press(key::Extended(84)).Type("s"), "S", 0, 2,
                   "S"},
        ChoiceCase{"RefusedKeyBuzzes", "AB", Keys().Press(key::Refused).Type("a"), "A", 0, 1, "A"},
        ChoiceCase{"PasteIsNoAnswer", "CDELNPRST",
                   Keys().Press(key::Paste("R")).Press(key::Paste("c\r")).Type("d"), "D", 0, 2,
                   "D"},
        ChoiceCase{"PastedEnterIsNoYes", "YN\r", Keys().Press(key::Paste("\r\r")).Type("n"), "N", 0,
                   1, "N"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace cnf

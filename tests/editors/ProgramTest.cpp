#include "editors/Program.h"

#include <gtest/gtest.h>

#include <string>

#include "console/Keys.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::Keys;

// The key that ended a field becomes the shared state's KeyResult code, and
// only F1 and F10 count as leaving the screen.
TEST(ProgramField, LeavesTheEndingKeysCodeInKeyResult) {
  struct Case {
    Key ending;
    int width;
    int keyResult;
    bool leftWithF1OrF10;
  };
  const Case cases[] = {
      {key::Enter, 4, kResultEnter, false},
      {key::Esc, 4, kResultEsc, false},
      {key::F1, 4, kResultF1, true},
      {key::F10, 4, kResultF10, true},
      {Key('\x05'), 4, kResultUp, false},        // Ctrl-E stands for Up
      {Key('\x03'), 4, -key::kPgDnCode, false},  // Ctrl-C for PgDn
      {key::FunctionKey(5), 4, -63, false},
      {Key::Extended(key::kCtrlHomeCode), 4, -119, false},
      {key::Enter, 0, kResultAccepted, false},  // a field of no cells reads no key
  };
  for (const Case& c : cases) {
    test::TestProgram t(Keys().Press(c.ending));
    t.program.KeyResult = 99;
    t.program.LastKey = "x";
    std::string text = "ab";
    EditField(t.program, {.row = 3, .column = 5, .width = c.width}, text);
    EXPECT_EQ(t.program.KeyResult, c.keyResult) << KeyName(c.ending);
    EXPECT_EQ(LeftWithF1OrF10(t.program), c.leftWithF1OrF10) << KeyName(c.ending);
    EXPECT_EQ(t.program.LastKey, "x") << "a field leaves LastKey to the key choice";
  }
}

}  // namespace
}  // namespace cnf

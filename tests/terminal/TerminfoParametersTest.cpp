/*
 * Checks that Expand evaluates a terminfo parameterised string with two integer parameters. The
 * cases cover increments, conditionals, arithmetic, padded numbers, characters and variables.
 */
#include "terminal/TerminfoParameters.h"

#include <gtest/gtest.h>

#include <string>

namespace cnf {
namespace {

TEST(Expand, FillsInParametersInTerminfosLanguage) {
  // This is xterm's setaf: a colour below 8 gives 3n, below 16 gives 9(n-8), and anything else the
  // 256-colour form; 12 gives "94".
  const std::string xtermSetaf =
      "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  struct Case {
    std::string capability;
    int p1, p2;
    std::string expected;
  };
  for (const Case& c : {
           // %i adds one to both parameters first, so 0,0 addresses row 1, column 1, and 24,79
           // becomes 25;80.
           Case{"\x1b[%i%p1%d;%p2%dH", 0, 0, "\x1b[1;1H"},
           Case{"\x1b[%i%p1%d;%p2%dH", 24, 79, "\x1b[25;80H"},
           Case{xtermSetaf, 3, 0, "\x1b[33m"},
           Case{xtermSetaf, 12, 0, "\x1b[94m"},
           Case{xtermSetaf, 200, 0, "\x1b[38;5;200m"},
           Case{"\x1b[3%p1%dm", 4, 0, "\x1b[34m"},
           Case{"%p1%c\x1b[%p2%{1}%-%db", 'x', 7, "x\x1b[6b"},
           Case{"\x1b[%p1%d q", 4, 0, "\x1b[4 q"},
           Case{"\x1b[%p1%02d;%p2%3dX", 5, 7, "\x1b[05;  7X"},
           Case{"%?%p1%p2%=%tsame%eother%;", 2, 2, "same"},
           Case{"%?%p1%{1}%>%t%?%p2%t+%e-%;%e0%;", 2, 0, "-"},
           Case{"%p1%Pa%ga%ga%*%d%%", 6, 0, "36%"},
           Case{"%'A'%p1%+%c", 2, 0, "C"},
       }) {
    EXPECT_EQ(Expand(c.capability, {c.p1, c.p2}), c.expected) << c.capability;
  }
}

}  // namespace
}  // namespace cnf

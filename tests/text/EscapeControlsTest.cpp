#include "text/EscapeControls.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace cnf {
namespace {

struct EscapeCase {
  std::string text;
  std::string shown;
};

// What reaches a terminal, in a UTF-8 locale and in the C locale.
TEST(EscapeControls, ShowsEveryControlAndBrokenByteAsHex) {
  const std::string old = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
  const EscapeCase utf8[] = {
      {"plain text, tab\tkept", "plain text, tab\tkept"},
      {"\x1b]2;title\x07", "\\x1B]2;title\\x07"},          // OSC: sets the window title
      {"\x1b]52;c;aGk=\x1b\\", "\\x1B]52;c;aGk=\\x1B\\"},  // OSC 52: the clipboard
      {"a\rb\nc\x7f" + std::string(1, '\0'), "a\\x0Db\\x0Ac\\x7F\\x00"},
      {"\xc2\x9b"
       "2J",
       "\\xC2\\x9B2J"},                                          // C1 CSI as a character
      {"caf\xc3\xa9 \xe2\x94\x80", "caf\xc3\xa9 \xe2\x94\x80"},  // letters and frames stay
      {"\x9b"
       "2J cut \xe2\x94",
       "\\x9B2J cut \\xE2\\x94"},  // not UTF-8: each byte
  };
  for (const EscapeCase& c : utf8) EXPECT_EQ(EscapeControls(c.text), c.shown) << c.shown;

  ASSERT_TRUE(std::setlocale(LC_CTYPE, "C"));
  EXPECT_EQ(EscapeControls("ok\x1b[2J\x9b"), "ok\\x1B[2J\\x9B");
  std::setlocale(LC_CTYPE, old.c_str());
}

}  // namespace
}  // namespace cnf

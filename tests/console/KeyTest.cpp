/*
 * Tests Key's two renderings, PcText and KeyName, across every kind of key, and that equality
 * tells keys of different kinds apart.
 */
#include "console/Key.h"

#include <gtest/gtest.h>

#include <string>

#include "console/Keys.h"

namespace cnf {
namespace {

// A key's PC text, the form the screens' shared LastKey holds, and its name.
struct TextCase {
  Key key;
  std::string pcText;
  std::string name;
};

TEST(Key, PcTextAndName) {
  // Plain keys give their single byte, extended keys a NUL then the code, and Refused two NULs;
  // pastes, reports, mouse events and the empty Key have no PC text. Names show bytes outside the
  // printable range as hex in angle brackets.
  const TextCase cases[] = {
      {Key('y'), "y", "'y'"},
      {Key('\x82'), "\x82", "'<82>'"},
      {Key('\r'), "\r", "Enter"},
      {Key('\x11'), "\x11", "Ctrl-Q"},
      {Key::Extended(key::kF1Code), std::string{'\0', 59}, "F1"},
      {Key::Extended(key::kF10Code), std::string{'\0', 68}, "F10"},
      {Key::Extended(key::kCtrlLeftCode), std::string{'\0', 115}, "Ctrl-Left"},
      {Key::Extended(key::kAltF12Code), std::string{'\0', '\x8c'}, "Extended(140)"},
      {Key::Refused(), std::string(2, '\0'), "Refused"},
      {Key::Paste("a\rb"), "", "Paste(a<0D>b)"},
      {Key::Report("?2004;1$y"), "", "Report(?2004;1$y)"},
      {Key::Mouse({16, 12, 9, true}), "", "Mouse(16;12;9M)"},
      {Key{}, "", "no key"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(c.key.PcText(), c.pcText) << c.name;
    EXPECT_EQ(KeyName(c.key), c.name);
  }
}

// Keys of different kinds never compare equal, whatever code or text they share.
TEST(Key, EqualityTakesKindCodeTextAndEvent) {
  // Each key must equal itself and no other, so Key('\0'), Key::Extended(0), Key::Refused() and
  // Key{} all stay distinct despite their shared zero.
  const Key distinct[] = {Key{},
                          Key('\0'),
                          Key::Extended(0),
                          Key::Refused(),
                          Key::Paste(""),
                          Key::Paste("a"),
                          Key::Report("a"),
                          Key::Mouse({}),
                          Key::Mouse({0, 1, 1, true}),
                          Key::Mouse({0, 1, 1, false}),
                          Key('a'),
                          Key('A')};
  for (const Key& a : distinct) {
    for (const Key& b : distinct) {
      EXPECT_EQ(&a == &b, a == b) << KeyName(a) << " and " << KeyName(b);
    }
  }
  // LeftPress depends on the event code: 16 counts as a left press, 32 does not.
  EXPECT_TRUE(Key::Mouse({16, 12, 9, true}).Event().LeftPress());
  EXPECT_FALSE(Key::Mouse({32, 12, 9, true}).Event().LeftPress());
}

}  // namespace
}  // namespace cnf

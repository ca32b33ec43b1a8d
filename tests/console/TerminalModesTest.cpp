/*
 * Checks ModesFor, which gives a terminal type the escape bytes that turn its private modes on and
 * off. The test covers which modes each TERM gets, whether the off bytes undo every mode turned
 * on, and whether unknown or empty types get nothing.
 */
#include "console/TerminalModes.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace cnf {
namespace {

// A TERM value and whether it should get the 1036 and 1039 pair and mode 2004.
struct ModesCase {
  const char* term;
  bool altSendsEscape;
  bool bracketedPaste;
};

// An empty TERM prints as (empty) so the failing case stays readable.
void PrintTo(const ModesCase& c, std::ostream* os) { *os << (*c.term ? c.term : "(empty)"); }

class Modes : public ::testing::TestWithParam<ModesCase> {};

// The private modes set in on ("ESC [ ? n h"), in order.
std::vector<std::string> SetModes(const std::string& on) {
  std::vector<std::string> modes;
  // Captures the number in each ESC [ ? n h; saves, restores and resets end in other letters and
  // are not matched.
  static const std::regex set("\x1b\\[\\?([0-9]+)h");
  for (std::sregex_iterator it(on.begin(), on.end(), set), end; it != end; ++it) {
    modes.push_back((*it)[1]);
  }
  return modes;
}

// Each terminal gets the modes it knows and nothing else; every mode turned
// on is put back by the off bytes (restored where it was saved, else reset).
TEST_P(Modes, OnlyWhereKnownAndAlwaysPutBack) {
  const ModesCase& c = GetParam();
  const TerminalModes modes = ModesFor(c.term);
  std::vector<std::string> expected;
  if (c.altSendsEscape) expected.insert(expected.end(), {"1036", "1039"});
  if (c.bracketedPaste) expected.push_back("2004");
  EXPECT_EQ(SetModes(modes.on), expected);
  for (const std::string& mode : expected) {
    // A mode saved with s before it is set must be restored with r; one never saved is reset with
    // l instead.
    const bool saved = modes.on.find("\x1b[?" + mode + "s") != std::string::npos;
    const std::string back = "\x1b[?" + mode + (saved ? "r" : "l");
    EXPECT_NE(modes.off.find(back), std::string::npos) << mode;
    if (saved) {
      EXPECT_LT(modes.on.find("\x1b[?" + mode + "s"), modes.on.find("\x1b[?" + mode + "h"));
    }
  }
  if (expected.empty()) {
    EXPECT_EQ(modes.on, "");
    EXPECT_EQ(modes.off, "");
  }
}

// xtermish gets nothing, so a name merely starting with xterm is not enough; the screen, tmux and
// rxvt types get mode 2004 only.
INSTANTIATE_TEST_SUITE_P(
    ByTerm, Modes,
    ::testing::Values(ModesCase{"xterm", true, true}, ModesCase{"xterm-256color", true, true},
                      ModesCase{"xterm-kitty", true, true}, ModesCase{"screen", false, true},
                      ModesCase{"screen.xterm-256color", false, true},
                      ModesCase{"tmux-256color", false, true},
                      ModesCase{"rxvt-unicode-256color", false, true},
                      ModesCase{"linux", false, false}, ModesCase{"vt220", false, false},
                      ModesCase{"vt100", false, false}, ModesCase{"ansi", false, false},
                      ModesCase{"dumb", false, false}, ModesCase{"xtermish", false, false},
                      ModesCase{"", false, false}),
    [](const auto& param) {
      std::string name = *param.param.term ? param.param.term : "empty";
      // Test names may hold only letters, digits and underscores, so other characters become _ and
      // the empty TERM is named empty.
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace cnf

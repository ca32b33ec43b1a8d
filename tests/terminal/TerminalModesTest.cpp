/*
 * Tests, terminal name by terminal name, how the terminal's private modes are negotiated. ModesFor
 * picks the modes a terminal knows. Start() asks the state of each with a request-mode query, then
 * sends the device-attributes query, then sets them all. On() sets the same modes again and Off()
 * puts them back. Take() feeds in the terminal's answers, so that Off() restores each mode as it
 * was reported and Awaiting() stays true until the device-attributes answer comes. The helpers
 * parse the bytes with regular expressions, so the checks compare sets of modes rather than exact
 * strings.
 */
#include "terminal/TerminalModes.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace cnf {
namespace {

// The private modes the bytes set ('h') or reset ('l'), by number.
std::map<std::string, char> ModeChanges(const std::string& bytes) {
  // Keyed by the mode number as text, so a mode changed twice keeps its last letter; for example
  // "\x1b[?1000;1006h" gives {"1000": 'h', "1006": 'h'}.
  std::map<std::string, char> changes;
  static const std::regex sequence("\x1b\\[\\?([0-9;]+)([hl])");
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), sequence), end; it != end; ++it) {
    const std::string numbers = (*it)[1];
    std::size_t start = 0;
    // Splits the semicolon-separated list: each piece that ends at a semicolon is recorded inside
    // the loop, and the last piece, which has no semicolon after it, is recorded after the loop.
    for (std::size_t semicolon; (semicolon = numbers.find(';', start)) != std::string::npos;
         start = semicolon + 1) {
      changes[numbers.substr(start, semicolon - start)] = (*it)[2].str()[0];
    }
    changes[numbers.substr(start)] = (*it)[2].str()[0];
  }
  return changes;
}

// The modes the bytes ask the state of ("ESC [ ? n $ p"), in order.
std::vector<std::string> Questions(const std::string& bytes) {
  std::vector<std::string> modes;
  // Only queries with a single number ending in "$p" match, and they are kept in the order they
  // appear, so the test checks the asking order as well as the set.
  static const std::regex question("\x1b\\[\\?([0-9]+)\\$p");
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), question), end; it != end; ++it) {
    modes.push_back((*it)[1]);
  }
  return modes;
}

struct ModesCase {
  const char* term;
  bool altSendsEscape;
  bool bracketedPaste;
  bool mouse;
};

// gtest prints the parameter through this overload; an empty term is shown as "(empty)" so the
// failure message is not blank.
void PrintTo(const ModesCase& c, std::ostream* os) { *os << (*c.term ? c.term : "(empty)"); }

// The modes asked about, set at start and on again, and put back off.
void ExpectModes(const TerminalModes& modes, const std::vector<std::string>& expected) {
  const std::string start = modes.Start();
  EXPECT_EQ(Questions(start), expected);
  std::map<std::string, char> set;
  std::map<std::string, char> reset;
  for (const std::string& mode : expected) {
    set[mode] = 'h';
    reset[mode] = 'l';
  }
  EXPECT_EQ(ModeChanges(start), set);
  EXPECT_EQ(ModeChanges(modes.On()), set);
  EXPECT_EQ(ModeChanges(modes.Off()), reset);
  EXPECT_EQ(modes.Awaiting(), !expected.empty());
  // With no mode known there is nothing to ask and no answer to wait for, so Start, On and Off
  // together must produce no bytes at all.
  if (expected.empty()) {
    EXPECT_EQ(start + modes.On() + modes.Off(), "");
  } else {
    // The device-attributes query must come after the last mode question and before the first 'h'
    // byte, which ends the first set sequence; as the Answers cases show, its reply is what ends
    // the waiting.
    const std::size_t attributes = start.find("\x1b[c");
    ASSERT_NE(attributes, std::string::npos);
    EXPECT_GT(attributes, start.rfind("$p"));
    EXPECT_LT(attributes, start.find('h'));
  }
}

class Modes : public ::testing::TestWithParam<ModesCase> {};

// Each terminal gets the modes it knows and nothing else: asked about each
// first, then the device attributes (whose answer ends the waiting), then set;
// with no answer at all every mode is put back off. Kept off, the mouse's
// modes are neither asked about nor set.
TEST_P(Modes, OnlyWhereKnownAskedFirstAndPutBack) {
  const ModesCase& c = GetParam();
  // Each term is checked twice, with the mouse wanted and kept off. The mouse modes join the
  // expected list only when the term supports them and the mouse is wanted.
  for (const bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "mouse wanted" : "mouse kept off");
    const TerminalModes modes = ModesFor(c.term, mouse);
    std::vector<std::string> expected;
    if (c.altSendsEscape) expected.insert(expected.end(), {"1036", "1039"});
    if (c.bracketedPaste) expected.push_back("2004");
    if (c.mouse && mouse) expected.insert(expected.end(), {"1000", "1006"});
    ExpectModes(modes, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ByTerm, Modes,
    ::testing::Values(
        ModesCase{"xterm", true, true, true}, ModesCase{"xterm-256color", true, true, true},
        ModesCase{"xterm-kitty", true, true, true}, ModesCase{"screen", false, true, true},
        ModesCase{"screen.xterm-256color", false, true, true},
        ModesCase{"tmux-256color", false, true, true},
        ModesCase{"rxvt-unicode-256color", false, true, true},
        ModesCase{"vte-256color", false, true, true},
        ModesCase{"gnome-256color", false, true, true},
        ModesCase{"konsole-256color", false, true, true},
        ModesCase{"alacritty", false, true, false}, ModesCase{"foot", false, true, false},
        ModesCase{"linux", false, false, false}, ModesCase{"vt220", false, false, false},
        ModesCase{"vt100", false, false, false}, ModesCase{"ansi", false, false, false},
        ModesCase{"dumb", false, false, false}, ModesCase{"xtermish", false, false, false},
        ModesCase{"", false, false, false}),
    [](const auto& param) {
      // gtest parameter names allow only letters, digits and underscores, so
      // "screen.xterm-256color" becomes "screen_xterm_256color" and the empty term is named
      // "empty".
      std::string name = *param.param.term ? param.param.term : "empty";
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

struct AnswersCase {
  const char* name;
  std::vector<std::string> reports;     // the bodies of Key::Report, in order
  std::map<std::string, char> putBack;  // what Off() does to each mode
  bool awaiting;
};

void PrintTo(const AnswersCase& c, std::ostream* os) { *os << c.name; }

class Answers : public ::testing::TestWithParam<AnswersCase> {};

// xterm's modes put back as the terminal said they were found.
TEST_P(Answers, PutBackWhatWasFound) {
  const AnswersCase& c = GetParam();
  // Called with the term alone, ModesFor gives xterm's full set, the mouse modes included, as
  // every putBack map lists all five modes.
  TerminalModes modes = ModesFor("xterm");
  for (const std::string& report : c.reports) modes.Take(report);
  EXPECT_EQ(ModeChanges(modes.Off()), c.putBack);
  EXPECT_EQ(modes.Awaiting(), c.awaiting);
}

// The second number of a "$y" report is the mode's state: 1 set, 2 reset, 3 permanently set, 4
// permanently reset, 0 unknown. As the cases show, 1 and 3 are put back on, while the other values
// and any unanswered mode are put back off. Only a report ending in 'c' clears Awaiting(). Reports
// with no value, a non-digit value, an empty mode number or no '?' change nothing.
INSTANTIATE_TEST_SUITE_P(
    Reports, Answers,
    ::testing::Values(
        AnswersCase{"NoneYet",
                    {},
                    {{"1036", 'l'}, {"1039", 'l'}, {"2004", 'l'}, {"1000", 'l'}, {"1006", 'l'}},
                    true},
        AnswersCase{"PasteWasOn",
                    {"?1036;2$y", "?1039;2$y", "?2004;1$y", "?1000;2$y", "?1006;2$y", "?1;2c"},
                    {{"1036", 'l'}, {"1039", 'l'}, {"2004", 'h'}, {"1000", 'l'}, {"1006", 'l'}},
                    false},
        AnswersCase{"AltModesOnPasteOff",
                    {"?1036;1$y", "?1039;1$y", "?2004;2$y", "?64;1;2c"},
                    {{"1036", 'h'}, {"1039", 'h'}, {"2004", 'l'}, {"1000", 'l'}, {"1006", 'l'}},
                    false},
        AnswersCase{"MouseWasOnInTheSgrForm",
                    {"?1000;1$y", "?1006;1$y", "?1;2c"},
                    {{"1036", 'l'}, {"1039", 'l'}, {"2004", 'l'}, {"1000", 'h'}, {"1006", 'h'}},
                    false},
        AnswersCase{"PermanentlySetAndReset",
                    {"?1036;3$y", "?2004;4$y"},
                    {{"1036", 'h'}, {"1039", 'l'}, {"2004", 'l'}, {"1000", 'l'}, {"1006", 'l'}},
                    true},
        AnswersCase{"UnknownModeIsPutBackOff",
                    {"?2004;0$y", "?1;2c"},
                    {{"1036", 'l'}, {"1039", 'l'}, {"2004", 'l'}, {"1000", 'l'}, {"1006", 'l'}},
                    false},
        AnswersCase{"OnlyTheDeviceAttributes",
                    {"?1;2c"},
                    {{"1036", 'l'}, {"1039", 'l'}, {"2004", 'l'}, {"1000", 'l'}, {"1006", 'l'}},
                    false},
        AnswersCase{"OtherModesAndBrokenAnswersIgnored",
                    {"?1002;1$y", "?2004$y", "?2004;x$y", "?;1$y", "2004;1$y"},
                    {{"1036", 'l'}, {"1039", 'l'}, {"2004", 'l'}, {"1000", 'l'}, {"1006", 'l'}},
                    true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace cnf

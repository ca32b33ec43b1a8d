// Random key scripts through every screen: whatever is typed, the program stays
// on a screen and the settings keep their forms.
#include <random>

#include <gtest/gtest.h>

#include "app/MainMenu.h"
#include "settings/NumericValue.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsSchema.h"
#include "support/Failures.h"
#include "support/TempFolder.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::FailureOf;

using test::InvoicingStarted;
using test::TestProgram;

// Keys drawn with weights that reach every screen: the letters of the menus and
// questions often, every other kind of key now and then.
std::vector<Key> RandomKeys(std::uint32_t seed, int count) {
  // Seeding mt19937 from the test parameter makes each seed produce the same script with a given
  // standard library, so a failing seed can be run again.
  std::mt19937 random(seed);
  const std::string letters = "CDELNPRSTFGHABQIYcdelnpstfghabqiy";
  const std::string printable = "0123456789.-, /%xyzXYZ'\"&#";
  const std::vector<Key> extended = {
      key::F1,   key::FunctionKey(2), key::FunctionKey(5), key::Up,
      key::Down, key::Left,           key::Right,          key::Home,
      key::End,  key::Insert,         key::Delete,         key::PgUp,
      key::PgDn, key::CtrlLeft,       key::CtrlRight,      key::CtrlEnd};
  // The weights sum to 101, so each key is a menu letter with probability 34/101 and F10 with
  // 1/101; the indexes 0 to 8 match the cases of the switch below in order.
  std::discrete_distribution<int> kind({34, 18, 16, 12, 6, 5, 5, 4, 1});
  std::vector<Key> keys;
  // Draws a uniform index from 0 to size()-1, so it works on both the strings and the vector, and
  // it needs a non-empty container.
  auto pick = [&random](const auto& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  // Each pass appends exactly one key, so the script has exactly count keys, and none when count
  // is zero or less.
  while (static_cast<int>(keys.size()) < count) {
    switch (kind(random)) {
      case 0:
        keys.emplace_back(pick(letters));
        break;
      case 1:
        keys.emplace_back(pick(printable));
        break;
      case 2:
        keys.push_back(pick(extended));
        break;
      case 3:
        keys.push_back(key::Enter);
        break;
      case 4:
        keys.push_back(key::Esc);
        break;
      case 5:
        // Draws control bytes from 1 to 31; byte 0 is never drawn.
        keys.emplace_back(static_cast<char>(std::uniform_int_distribution<int>(1, 31)(random)));
        break;
      case 6:
        keys.emplace_back(static_cast<char>(std::uniform_int_distribution<int>(127, 255)(random)));
        break;
      case 7:
        keys.push_back(key::F1);
        break;
      // Index 8 is F10, which ends a run through InvoicingStarted in the test below, about once
      // per hundred keys.
      default:
        keys.push_back(key::F10);
        break;
    }
  }
  return keys;
}

// Only these two uppercase spellings pass, so "true" or "TRUE " fails.
bool IsFlag(const std::string& value) { return value == "TRUE" || value == "FALSE"; }

// Joins entries 16 to 18 and accepts the result only when it equals one of the six listed triples.
bool IsCharacterSet(const SettingsTable& s) {
  const std::string set = s[16] + s[17] + s[18];
  for (const char* allowed :
       {"\xC4\xB1\xB1", "\xC4\xDB\xDB", "\xC4\xF0\xF0", "=\\/", "-<>", "-||"}) {
    if (set == allowed) return true;
  }
  return false;
}

// Runs after every key. An ASSERT_ failure returns only from this helper, so the storm loop also
// checks HasFatalFailure to stop.
void CheckInvariants(const Program& program, const MemoryConsole& console) {
  const SettingsTable& s = program.settings;
  const Surface& screen = console.Screen();
  bool framed = false;
  // Rows are 1-based, and the search stops at the first row that holds the byte.
  for (int row = 1; row <= kRows && !framed; ++row) {
    framed = screen.RowText(row).find('\xC9') != std::string::npos;
  }
  ASSERT_TRUE(framed) << "no screen is shown:\n" << screen.Dump();
  const Cursor& cursor = console.CursorState();
  ASSERT_TRUE(cursor.row >= 1 && cursor.row <= kRows && cursor.column >= 1 &&
              cursor.column <= kColumns);
  ASSERT_TRUE(IsFlag(s[14]) && IsFlag(s[15]) && IsFlag(s[31])) << s[14] << s[15] << s[31];
  ASSERT_TRUE(IsCharacterSet(s)) << s[16] << s[17] << s[18];
  ASSERT_TRUE(PaperFitsStartLine(s)) << s[31] << " " << s[32];
  // Checks every entry from 1 through kEntryCount.
  for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
    ASSERT_EQ(s[entry].find_first_of("\r\n"), std::string::npos) << "entry " << entry;
  }
  // At the main menu every screen has been left: a completed numbers screen
  // never leaves a tax rate above .999.
  if (screen.RowText(4).find(" C O N F I G U R E ") != std::string::npos && cursor.row == 20 &&
      cursor.column == 61) {
    // NumericValue converts the entry's text, so ".999" passes and "1.5" fails.
    ASSERT_LE(static_cast<float>(NumericValue(s[30])), 0.999f) << s[30];
  }
}

class KeyStorm : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(KeyStorm, ProgramStaysOnAScreenAndSettingsKeepTheirForms) {
  test::TempFolder folder;
  // Each seed yields a 4000-key script.
  TestProgram t(RandomKeys(GetParam(), 4000));
  ASSERT_EQ(FailureOf(LoadSettings(t.settings())), std::nullopt);
  // The hook checks the invariants after each key while the script plays.
  t.console.OnEveryKey([&t](const MemoryConsole& console) { CheckInvariants(t.program, console); });
  int runs = 0;
  // MainMenu restarts after each run. The loop ends when the script runs out or an invariant
  // assertion fails.
  for (bool ended = false; !ended && !HasFatalFailure();) {
    try {
      MainMenu(t.program);
    } catch (const InvoicingStarted&) {
      // F10 or R ended the run: the next run starts from the file on disk.
      ++runs;
      ASSERT_EQ(FailureOf(LoadSettings(t.settings())), std::nullopt);
    } catch (const MemoryConsole::ScriptEnded&) {
      ended = true;
    }
  }
  // The loop must have used up all 4000 keys, not stopped early.
  EXPECT_TRUE(t.console.ScriptDone());
  RecordProperty("runs", runs);
}

// Range excludes its end, so the seeds are 1 through 12, which gives twelve test instances.
INSTANTIATE_TEST_SUITE_P(Seeds, KeyStorm, ::testing::Range<std::uint32_t>(1, 13));

}  // namespace
}  // namespace cnf

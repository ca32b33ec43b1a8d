/*
 * Tests the failure notice panel over the main menu. One test raises each notice through a key
 * script and prepared state, captures the screen after every key, and compares the menu with the
 * notice cell by cell. The other fills the screen with X and checks the panel's frame and the cut
 * of a long reason.
 */
#include "app/FailureNotice.h"

#include <gtest/gtest.h>

#include "app/MainMenu.h"
#include "console/Palette.h"
#include "settings/SettingsFile.h"
#include "support/Failures.h"
#include "support/TempFolder.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::FailureOf;

using test::Keys;
using test::TestProgram;

// A cell belongs to the notice when it has the frame's attribute or the body's attribute.
bool OfTheNotice(const Cell& cell) {
  return cell.attr == colour::kAlertFrame.Attribute() || cell.attr == colour::kNotice.Attribute();
}

// The characters of the main menu's rows 7 to 13, within the panel's outer
// frame, that still show on the notice raised over it; "" when none.
std::string MenuShowingThrough(const Surface& menu, const Surface& notice, int& covered) {
  std::string showing;
  for (int row = 7; row <= 13; ++row) {
    for (int column = 4; column <= 76; ++column) {
      // Blank menu cells are skipped; covered counts the rest, so the caller can tell that the
      // menu was really behind the notice.
      if (menu.At(row, column).ch == ' ') continue;
      ++covered;
      if (!OfTheNotice(notice.At(row, column))) {
        showing += " (" + std::to_string(row) + "," + std::to_string(column) + ")";
      }
    }
  }
  return showing;
}

// Every notice raised over the main menu (a refused print, a settings file
// changed by another session) hides every character of the menu behind it.
TEST(FailureNotice, CoversEveryCharacterOfTheMainMenuBehindIt) {
  struct Raised {
    const char* what;
    std::vector<Key> keys;
    void (*arrange)(TestProgram&);
  };
  const Raised notices[] = {
      {"refused print", Keys().Type("D").Press(key::Enter).Press(key::F1),
       [](TestProgram& t) { t.platform.printError = "lp: Error - no default destination."; }},
      {"changed file", Keys().Press(key::F10).Type("N"),
       [](TestProgram& t) {
         SettingsOnDisk seen;
         // The session records the file as loaded, then a save with entry 13 changed makes the
         // file on disk differ, so F10 finds it changed.
         ASSERT_EQ(FailureOf(LoadSettings(t.settings(), seen)), std::nullopt);
         t.program.settingsOnDisk = seen;
         SettingsTable other = t.settings();
         other[13] = "5000";
         ASSERT_EQ(FailureOf(SaveSettings(other)), std::nullopt);
       }},
  };
  for (const Raised& raised : notices) {
    test::TempFolder folder;
    TestProgram t(raised.keys);
    raised.arrange(t);
    std::vector<Surface> seen;
    t.console.OnEveryKey(
        [&seen](const MemoryConsole& console) { seen.push_back(console.Screen()); });
    // The script runs out while the program waits for a key, and the console's exception ends
    // MainMenu.
    EXPECT_THROW(MainMenu(t.program), MemoryConsole::ScriptEnded) << raised.what;
    ASSERT_GE(seen.size(), 2u) << raised.what;
    const Surface& notice = seen[seen.size() - 2];
    int covered = 0;
    EXPECT_EQ(MenuShowingThrough(seen[0], notice, covered), "")
        << raised.what << ": menu characters showing through:\n"
        << notice.Dump();
    EXPECT_GT(covered, 200) << raised.what << ": the menu was behind the notice";
  }
}

TEST(FailureNotice, PanelIsWholeAndLongReasonsAreCut) {
  TestProgram t(Keys().Press(key::Enter));
  for (int row = 1; row <= 25; ++row) t.console.WriteCells(row, 1, 0x1E, std::string(80, 'X'));
  ShowFailureNotice(t.console, " TITLE ", std::string(66, 'r') + "CUT OFF", "advice", "more");
  EXPECT_TRUE(t.console.ScriptDone());
  for (int row = 7; row <= 13; ++row) {
    // Zero-based indexes 4 to 74 are columns 5 to 75, which must hold no X, while columns 4 and 76
    // keep theirs.
    EXPECT_EQ(t.Row(row).substr(4, 71).find('X'), std::string::npos) << t.Row(row);
    EXPECT_EQ(t.Text(row, 4, 1), "X") << "the frame stays within columns 5 to 75";
    EXPECT_EQ(t.Text(row, 76, 1), "X");
  }
  // The reason's first 66 characters fit, and the "CUT OFF" after them is dropped.
  EXPECT_EQ(t.Text(9, 8, 66), std::string(66, 'r'));
  EXPECT_EQ(t.Row(9).find("CUT"), std::string::npos);
}

}  // namespace
}  // namespace cnf

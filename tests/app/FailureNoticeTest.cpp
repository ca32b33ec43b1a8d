#include "app/FailureNotice.h"

#include <gtest/gtest.h>

#include "app/MainMenu.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::Keys;
using test::TestProgram;

bool OfTheNotice(const Cell& cell) { return cell.attr == 0x4F || cell.attr == 0x0F; }

// Raised over the main menu (a refused print): no character of the menu's rows
// 7 to 13 inside its outer frame shows through.
TEST(FailureNotice, CoversEveryCharacterOfTheMainMenuBehindIt) {
  TestProgram t(Keys().Type("D").Press(key::Enter).Press(key::F1));
  t.platform.printError = "lp: Error - no default destination available.";
  std::vector<Surface> seen;
  t.console.OnEveryKey([&seen](const MemoryConsole& console) { seen.push_back(console.Screen()); });
  EXPECT_THROW(MainMenu(t.program), MemoryConsole::ScriptEnded);
  ASSERT_GE(seen.size(), 3u);
  const Surface& menu = seen[0];
  const Surface& notice = seen[2];
  int covered = 0;
  std::string showing;
  for (int row = 7; row <= 13; ++row) {
    for (int column = 4; column <= 76; ++column) {
      if (menu.At(row, column).ch == ' ') continue;
      ++covered;
      if (!OfTheNotice(notice.At(row, column))) {
        showing += " (" + std::to_string(row) + "," + std::to_string(column) + ")";
      }
    }
  }
  EXPECT_EQ(showing, "") << "menu characters showing through:\n" << notice.Dump();
  EXPECT_GT(covered, 200) << "the menu was behind the notice";
}

TEST(FailureNotice, PanelIsWholeAndLongReasonsAreCut) {
  TestProgram t(Keys().Press(key::Enter));
  for (int row = 1; row <= 25; ++row) t.console.WriteCells(row, 1, 0x1E, std::string(80, 'X'));
  ShowFailureNotice(t.console, " TITLE ", std::string(66, 'r') + "CUT OFF", "advice", "more");
  EXPECT_TRUE(t.console.ScriptDone());
  for (int row = 7; row <= 13; ++row) {
    EXPECT_EQ(t.Row(row).substr(4, 72).find('X'), std::string::npos) << t.Row(row);
    EXPECT_EQ(t.Text(row, 4, 1), "X") << "the frame stays within columns 5 to 76";
    EXPECT_EQ(t.Text(row, 77, 1), "X");
  }
  EXPECT_EQ(t.Text(9, 8, 66), std::string(66, 'r'));
  EXPECT_EQ(t.Row(9).find("CUT"), std::string::npos);
}

}  // namespace
}  // namespace cnf

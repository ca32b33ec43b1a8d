/*
 * Drives the configuration main menu with scripted keys and checks what it draws, which keys buzz
 * or redraw, how F10 saves QX.CNF and starts the invoicing program, and how the reset deletes that
 * file. The fixture keeps one TestProgram for the whole test, so several Run calls in one test see
 * the same settings and console. Each test works on QX.CNF by its relative name. The tests for
 * failed saves and failed resets make QX.CNF a directory, hit a size limit, or mark it immutable,
 * and then check the shown reason and a later recovery.
 */
#include "app/MainMenu.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/MenuRun.h"
#include "settings/SettingsFile.h"
#include "support/TempFolder.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::InvoicingStarted;
using test::Keys;
using test::ReadBytes;
using test::TestProgram;

class MainMenuTest : public ::testing::Test {
 protected:
  // Run is expected to return true where a run ends by starting the invoicing program. It also
  // leaves a message in state, such as "the settings were saved".
  bool Run(std::vector<Key> keys) { return test::RunMainMenu(t, std::move(keys), &state); }

  test::TempFolder folder;
  // Kept across Run calls, so edits made before a failed save are still there when a later F10
  // succeeds.
  TestProgram t;
  std::string state;
};

TEST_F(MainMenuTest, DrawsTheMenu) {
  Run({});
  // Each span gives a 1-based row, a column, the expected text and its colour.
  test::ExpectSpans(
      t, {
             {1, 1, std::string(80, ' '), colour::kScreen},
             {2, 3, "\xC9\xCD", colour::kFrame},
             {2, 77, "\xBB", colour::kFrame},
             {3, 17, "\xC9\xCD", colour::kAlertFrame},
             {4, 19, "  ", colour::kTitleBand},
             {4, 21, " C O N F I G U R E   O R V O   M A X I ", colour::kTitle},
             {4, 60, "  ", colour::kTitleBand},
             {4, 62, " \xBA", colour::kAlertFrame},
             {7, 9, "(All Settings Are SAVED To \"QX.CNF\" During Exit With F-10 Key)",
              colour::kExplanation},
             {9, 7, "CATEGORIES - SALES Rename Sales Categories On Screens & Forms",
              colour::kMenuLine},
             {13, 7, "NUMBERS ---------- Sales Tax Rate, Inv#/Cust#, Num Printed Invoices",
              colour::kMenuLine},
             {15, 7, "RESET DEFAULTS --- Reset Everything To It's Original Default Status",
              colour::kMenuLine},
             {17, 7, "TERMS & COND ----- Enter Your Own Terms For Payment Of Invoices",
              colour::kMenuLine},
             {19, 17, "\xC9", colour::kAlertFrame},
             {20, 22, " Enter '1st LETTER' Of Your Selection: ", colour::kPrompt},
             {23, 3, "\xC8", colour::kFrame},
             {23, 77, "\xBC", colour::kFrame},
             {23, 78, "   ", colour::kScreen},
             {24, 1, std::string(80, '_'), colour::kFooterRule},
             {25, 1, " F1 = Previous Menu", colour::kFooterKeys},
             {25, 60, "F10 = Exit Configure ", colour::kFooterKeys},
         });
  // The prompt starts at column 22 and is 39 characters long, so the cursor waits at 22 + 39 = 61
  // on row 20.
  EXPECT_EQ(t.console.CursorState(), (Cursor{20, 61, true, CursorShape::Underline}));
  EXPECT_EQ(t.console.Border(), colour::kMenuBorder);
}

TEST_F(MainMenuTest, EscAndF1RedrawAndOtherKeysBuzz) {
  // Of the five keys (Esc, F1, 'x', '1', Up), three tones mean Esc and F1 redraw silently while
  // the other three buzz.
  EXPECT_FALSE(Run(Keys().Press(key::Esc).Press(key::F1).Type("x1").Press(key::Up)));
  EXPECT_EQ(t.console.Tones(), 3);
  EXPECT_EQ(t.Text(20, 61, 1), " ") << "nothing echoed after a redraw";
  EXPECT_FALSE(std::filesystem::exists("QX.CNF")) << "nothing saved";
}

TEST_F(MainMenuTest, F10SavesEveryEntryAndStartsTheInvoicingProgram) {
  t.settings()[1] = "Widgets";
  t.settings()[16] = "\xC4";
  EXPECT_TRUE(Run(Keys().Press(key::F10)));
  EXPECT_EQ(state, "the settings were saved");
  // The saved bytes must be exactly what FormatSettings produces for the edited table.
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(t.settings()));
  EXPECT_EQ(t.Text(9, 19, 43), "   SAVING ALL SETTINGS - STANDBY PLEASE    ");
  EXPECT_EQ(t.Attr(9, 19), colour::kSavingNotice.Attribute());
  EXPECT_EQ(t.Attr(7, 17), colour::kAlertFrame.Attribute());
}

TEST_F(MainMenuTest, FailedSaveTellsWhyKeepsTheEditsAndReturnsToTheMenu) {
  // A directory named QX.CNF makes the save fail with the system's "Is a directory" reason.
  std::filesystem::create_directory("QX.CNF");
  t.settings()[2] = "Gadgets";
  EXPECT_FALSE(Run(Keys().Press(key::F10)));
  EXPECT_NE(t.console.Screen().Dump().find("QX.CNF: Is a directory"), std::string::npos)
      << t.console.Screen().Dump();
  EXPECT_EQ(t.console.Tones(), 1);

  // After the error, Enter returns to the menu instead of leaving.
  EXPECT_FALSE(Run(Keys().Press(key::F10).Press(key::Enter)));
  EXPECT_EQ(t.Text(20, 22, 39), " Enter '1st LETTER' Of Your Selection: ") << "back at the menu";

  std::filesystem::remove("QX.CNF");
  // Once the directory is gone, the same program saves and keeps the edit made before the failure.
  EXPECT_TRUE(Run(Keys().Press(key::F10))) << "F10 works once the way is clear";
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(t.settings()));
  EXPECT_EQ(t.settings()[2], "Gadgets");
}

// A file this user may never write (write-protected, a folder) must not trap the operator.
TEST_F(MainMenuTest, QAtAFailedSaveLeavesWithoutSaving) {
  std::filesystem::create_directory("QX.CNF");
  // Typing q at the save error leaves, and the directory stays untouched.
  EXPECT_TRUE(Run(Keys().Press(key::F10).Type("q")));
  // rfind with position 0 is a starts-with test on the reason text.
  EXPECT_EQ(state.rfind("the settings were not saved: QX.CNF: ", 0), 0u) << state;
  EXPECT_TRUE(std::filesystem::is_directory("QX.CNF"));
}

TEST_F(MainMenuTest, FullDiskKeepsTheOldFileAndF10WorksOnceThereIsRoom) {
  const std::string old = FormatSettings(t.settings());
  test::WriteBytes("QX.CNF", old);
  t.settings()[30] = ".065";
  {
    // While limit is in scope, the save fails with "File too large".
    test::FileSizeLimit limit(100);
    EXPECT_FALSE(Run(Keys().Press(key::F10)));
  }
  EXPECT_NE(t.console.Screen().Dump().find("QX.CNF: File too large"), std::string::npos);
  EXPECT_EQ(ReadBytes("QX.CNF"), old);
  // Only QX.CNF remains, with its old bytes, so the failed save left no other file in the folder.
  EXPECT_EQ(test::FolderListing(), "QX.CNF\n");
  EXPECT_TRUE(Run(Keys().Press(key::F10)));
  const auto saved = ParseSettings(ReadBytes("QX.CNF"));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[30], ".065");
}

TEST_F(MainMenuTest, ResetDeletesTheFileWaitsForAKeyAndStartsWithoutSaving) {
  test::WriteBytes("QX.CNF", FormatSettings(t.settings()));
  t.settings()[1] = "Unsaved";
  // Only 'r' is fed, so ScriptEnded proves the reset stops to wait for a key after its message.
  t.console.Feed({Key('r')});
  EXPECT_THROW(MainMenu(t.program), MemoryConsole::ScriptEnded) << "waits for a key";
  EXPECT_FALSE(std::filesystem::exists("QX.CNF")) << "deleted before the message";
  EXPECT_EQ(t.Text(7, 10, 62), " ALL SETTINGS HAVE BEEN RESET TO THE ORIGINAL DEFAULT SETTING ");
  EXPECT_EQ(t.Attr(6, 8), colour::kAlertFrame.Attribute());
  EXPECT_EQ(t.Attr(7, 10), colour::kNotice.Attribute());

  // Any key, F10 included, starts the invoicing program without saving.
  EXPECT_TRUE(Run(Keys().Type("R").Press(key::F10)));
  EXPECT_FALSE(std::filesystem::exists("QX.CNF"));
}

TEST_F(MainMenuTest, ResetThatCannotDeleteTheFileSaysSoAndStartsNothing) {
  // A directory cannot be deleted as the settings file, so the reset shows "access denied" and Run
  // returns false.
  std::filesystem::create_directory("QX.CNF");
  EXPECT_FALSE(Run(Keys().Type("R")));
  EXPECT_NE(t.console.Screen().Dump().find("QX.CNF: access denied"), std::string::npos)
      << t.console.Screen().Dump();
  EXPECT_FALSE(Run(Keys().Type("R").Press(key::Enter)));
  EXPECT_EQ(t.Text(20, 22, 39), " Enter '1st LETTER' Of Your Selection: ") << "back at the menu";
}

// An immutable file, which even root cannot delete (EPERM), for the life of the guard.
struct ImmutableFile {
  // set_ is true only when chattr exits with status 0, and its error output is discarded.
  explicit ImmutableFile(const std::string& name)
      : name_(name), set_(std::system(("chattr +i " + name + " 2>/dev/null").c_str()) == 0) {}
  ~ImmutableFile() {
    // Clears the flag only if this guard set it, so the folder's file can be removed afterwards.
    if (set_) std::system(("chattr -i " + name_).c_str());
  }
  std::string name_;
  bool set_;
};

// The reset shows the system's own reason, never the words of a DOS number for it.
TEST_F(MainMenuTest, ResetThatCannotDeleteTheFileShowsTheSystemsReason) {
  // The file is written before it is made immutable, since it could not be written afterwards.
  test::WriteBytes("QX.CNF", FormatSettings(t.settings()));
  const ImmutableFile immutable("QX.CNF");
  if (!immutable.set_) {
    GTEST_SKIP() << "chattr +i cannot mark a file immutable here (it needs root and a file "
                    "system that keeps the flag)";
  }
  EXPECT_FALSE(Run(Keys().Type("R")));
  const std::string screen = t.console.Screen().Dump();
  EXPECT_NE(screen.find("QX.CNF: Operation not permitted"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("access denied"), std::string::npos) << screen;
  EXPECT_TRUE(std::filesystem::exists("QX.CNF"));
}

// With no QX.CNF to delete, R still shows the reset and Enter starts the invoicing program.
TEST_F(MainMenuTest, ResetWithoutASettingsFileStillResets) {
  EXPECT_TRUE(Run(Keys().Type("R").Press(key::Enter)));
}

TEST_F(MainMenuTest, LettersInEitherCaseOpenTheirScreens) {
  // Every selection returns to a freshly drawn menu; the script's last key proves we are back.
  for (const char letter : {'c', 'D', 'e', 'L', 'n', 'P', 's', 'T'}) {
    // A fresh program for each letter keeps one screen's edits from leaking into the next letter.
    TestProgram fresh;
    fresh.console.Feed({Key(letter)});
    // Forty F1 presses and then forty Esc presses back out of whatever the screen opened, ending
    // on the redrawn main menu.
    fresh.console.Feed(std::vector<Key>(40, key::F1));
    fresh.console.Feed(std::vector<Key>(40, key::Esc));
    EXPECT_THROW(MainMenu(fresh.program), MemoryConsole::ScriptEnded) << letter;
    EXPECT_EQ(fresh.Text(4, 21, 39), " C O N F I G U R E   O R V O   M A X I ") << letter;
  }
}

TEST_F(MainMenuTest, EachLetterInEitherCaseOpensItsOwnScreen) {
  // A text only that letter's screen shows; the script ends at its first key.
  const std::pair<char, std::string> screens[] = {
      {'C', "RENAME ALL SALES CATEGORIES"},   {'D', "HIT 'ENTER' WHEN PRINTER IS READY"},
      {'E', "ERASE EXISTING DATA FILES"},     {'L', "SALES TAX & LABOR CHARGES"},
      {'N', "SET STARTING NUMBERS & COPIES"}, {'P', "SET UP FOR VARIED TYPES OF PRINTED OUTPUT"},
      {'R', "ALL SETTINGS HAVE BEEN RESET"},  {'S', "SALES TAX & SHIPPING CHARGES"},
      {'T', "CUSTOMIZE TERMS & CONDITIONS"},
  };
  for (const auto& [letter, marker] : screens) {
    // letter - 'A' + 'a' gives the lowercase form, for example 'C' becomes 'c'.
    for (const char typed : {letter, static_cast<char>(letter - 'A' + 'a')}) {
      TestProgram fresh;
      fresh.console.Feed({Key(typed)});
      EXPECT_THROW(MainMenu(fresh.program), MemoryConsole::ScriptEnded) << typed;
      const std::string screen = fresh.console.Screen().Dump();
      EXPECT_NE(screen.find(marker), std::string::npos) << typed << "\n" << screen;
      // No other screen's marker may appear, so each letter opens only its own screen.
      for (const auto& [other, otherMarker] : screens) {
        if (other == letter) continue;
        EXPECT_EQ(screen.find(otherMarker), std::string::npos) << typed;
      }
    }
  }
}

}  // namespace
}  // namespace cnf

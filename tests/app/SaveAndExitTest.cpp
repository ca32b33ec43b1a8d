// F10 and R when the settings file is not as this run left it: changed by
// another session, or no ordinary file at all.
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "app/MainMenu.h"
#include "app/MenuRun.h"
#include "settings/SettingsFile.h"
#include "support/Failures.h"
#include "support/TempFolder.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::FailureOf;

using test::InvoicingStarted;
using test::Keys;
using test::ReadBytes;
using test::TestProgram;
using test::WriteBytes;

class SaveWhenTheFileChanged : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsOnDisk seen;
    ASSERT_EQ(FailureOf(LoadSettings(t.settings(), seen)), std::nullopt);
    t.program.settingsOnDisk = seen;
    t.settings()[12] = "1000";  // this session's edit
  }
  bool Run(std::vector<Key> keys) { return test::RunMainMenu(t, std::move(keys)); }
  // What another session saved meanwhile.
  std::string OtherSessionSaves() {
    SettingsTable other;
    SetFactoryDefaults(other);
    other[13] = "5000";
    EXPECT_EQ(FailureOf(SaveSettings(other)), std::nullopt);
    return FormatSettings(other);
  }
  bool Asked() const {
    return t.console.Screen().Dump().find("QX.CNF WAS CHANGED BY ANOTHER PROGRAM OR SESSION") !=
           std::string::npos;
  }

  test::TempFolder folder;
  TestProgram t;
};

TEST_F(SaveWhenTheFileChanged, UnchangedFileIsSavedWithoutAQuestion) {
  EXPECT_TRUE(Run(Keys().Press(key::F10)));
  EXPECT_FALSE(Asked());
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(t.settings()));
}

// Any key but Y goes back to the menu with nothing written and the edits kept;
// Y at a second F10 overwrites.
TEST_F(SaveWhenTheFileChanged, ChangedFileIsOverwrittenOnlyAfterYes) {
  const std::string theirs = OtherSessionSaves();
  for (const Key& key : {Key('n'), key::Enter, key::F10}) {
    EXPECT_FALSE(Run(Keys().Press(key::F10).Press(key)));
    EXPECT_EQ(ReadBytes("QX.CNF"), theirs);
    EXPECT_EQ(t.Text(20, 22, 39), " Enter '1st LETTER' Of Your Selection: ") << "back at the menu";
  }
  EXPECT_EQ(t.console.Tones(), 3) << "each question sounds the tone";
  EXPECT_FALSE(Run(Keys().Press(key::F10)));
  EXPECT_TRUE(Asked()) << t.console.Screen().Dump();
  EXPECT_NE(t.Row(12).find(" OVERWRITE IT? (Y/N): "), std::string::npos) << t.Row(12);
  EXPECT_TRUE(Run(Keys().Press(key::F10).Type("y")));
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(t.settings()));
  EXPECT_EQ(t.settings()[12], "1000");
}

// The question's Y and N are clicks too; a click on the menu behind it, or on
// its footer's F10, is no answer.
TEST_F(SaveWhenTheFileChanged, ClicksAnswerOnlyWithTheQuestionsLetters) {
  const std::string theirs = OtherSessionSaves();
  EXPECT_FALSE(Run(Keys().Press(key::F10).Press(key::Click(12, 48))));
  EXPECT_FALSE(Asked()) << "N went back to the menu";
  EXPECT_FALSE(Run(Keys().Press(key::F10).Press(key::Click(13, 40)).Press(key::Click(25, 70))));
  EXPECT_TRUE(Asked()) << t.console.Screen().Dump();
  EXPECT_EQ(ReadBytes("QX.CNF"), theirs);
  EXPECT_TRUE(Run(Keys().Press(key::F10).Press(key::Click(12, 46))));
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(t.settings()));
}

TEST_F(SaveWhenTheFileChanged, DeletedFileAsksToo) {
  std::filesystem::remove("QX.CNF");
  EXPECT_FALSE(Run(Keys().Press(key::F10)));
  EXPECT_TRUE(Asked());
  EXPECT_FALSE(Run(Keys().Press(key::F10).Type("q")));
  EXPECT_FALSE(std::filesystem::exists("QX.CNF"));
  EXPECT_TRUE(Run(Keys().Press(key::F10).Type("Y")));
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(t.settings()));
}

// A FIFO put in the file's place is reported at F10 and left as it is.
TEST_F(SaveWhenTheFileChanged, SpecialFileInItsPlaceIsReported) {
  std::filesystem::remove("QX.CNF");
  ASSERT_EQ(::mkfifo("QX.CNF", 0666), 0);
  EXPECT_FALSE(Run(Keys().Press(key::F10)));
  EXPECT_NE(t.console.Screen().Dump().find("QX.CNF: Is a FIFO, not an ordinary file"),
            std::string::npos)
      << t.console.Screen().Dump();
  EXPECT_FALSE(Run(Keys().Type("R")));
  EXPECT_NE(t.console.Screen().Dump().find("access denied (Is a FIFO, not an ordinary file)"),
            std::string::npos)
      << t.console.Screen().Dump();
  struct stat info {};
  ASSERT_EQ(::lstat("QX.CNF", &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// R refuses a write-protected file as F10 does: the reason on the failure notice,
// nothing deleted, the operator back at the menu.
TEST_F(SaveWhenTheFileChanged, RRefusesAWriteProtectedFile) {
  ASSERT_EQ(::chmod("QX.CNF", 0444), 0);
  const std::string before = ReadBytes("QX.CNF");
  EXPECT_FALSE(Run(Keys().Type("R")));
  EXPECT_NE(t.console.Screen().Dump().find(" THE SETTINGS COULD NOT BE RESET "), std::string::npos);
  EXPECT_NE(t.console.Screen().Dump().find("QX.CNF: the file is write-protected"),
            std::string::npos)
      << t.console.Screen().Dump();
  EXPECT_FALSE(Run(Keys().Type("x")));
  EXPECT_EQ(t.Text(20, 22, 39), " Enter '1st LETTER' Of Your Selection: ") << "back at the menu";
  EXPECT_EQ(ReadBytes("QX.CNF"), before);
}

}  // namespace
}  // namespace cnf

// The real binary and the world around it: a start-up that cannot run touches
// no file, the settings file that is not an ordinary file, what an interrupted
// save left, a change made by another program, and the start of QX.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "e2e/TerminalSession.h"
#include "settings/SettingsFile.h"
#include "support/TempFolder.h"

namespace cnf::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kForeignFile = "ORVO-MAXI 2.0\r\nmine\r\n";

std::string Contents(const fs::path& path) { return test::ReadBytes(path.string()); }

struct BadTerminal {
  const char* name;
  std::string term;
  std::string reason;  // a word of the message
};

void PrintTo(const BadTerminal& b, std::ostream* os) { *os << b.name; }

class StartUpWithoutAConsole : public TerminalSession,
                               public ::testing::WithParamInterface<BadTerminal> {};

// The terminal is checked first: a settings file of another version stays as it was.
TEST_P(StartUpWithoutAConsole, TouchesNoFile) {
  std::ofstream(folder_ / "QX.CNF", std::ios::binary) << kForeignFile;
  PtyTerminal& t = Start(GetParam().term);
  const auto status = t.WaitExit();
  ASSERT_TRUE(status) << t.ScreenText();
  EXPECT_EQ(Describe(*status), "exit 1");
  EXPECT_NE(t.ScreenText().find(GetParam().reason), std::string::npos) << t.ScreenText();
  EXPECT_EQ(Contents(folder_ / "QX.CNF"), kForeignFile);
}

INSTANTIATE_TEST_SUITE_P(Terms, StartUpWithoutAConsole,
                         ::testing::Values(BadTerminal{"Unset", "", "TERM"},
                                           BadTerminal{"Dumb", "dumb", "dumb"},
                                           BadTerminal{"Unknown", "no-such-terminal", "no-such"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct SpecialNode {
  const char* name;
  int (*make)(const char* path);
  std::string reason;
};

void PrintTo(const SpecialNode& n, std::ostream* os) { *os << n.name; }

class StartUpWithASpecialFile : public TerminalSession,
                                public ::testing::WithParamInterface<SpecialNode> {};

// Reported on standard error, on a terminal put back first, with exit status 1;
// a FIFO does not block the start and the node stays as it was.
TEST_P(StartUpWithASpecialFile, SaysWhatItIsAndEnds) {
  ASSERT_EQ(GetParam().make((folder_ / "QX.CNF").c_str()), 0);
  PtyTerminal& t = Start();
  const auto status = t.WaitExit();
  ASSERT_TRUE(status) << "still running; the screen:\n" << t.ScreenText();
  EXPECT_EQ(Describe(*status), "exit 1");
  EXPECT_NE(t.ScreenText().find("cnf-qx21: settings file QX.CNF: " + GetParam().reason +
                                ", not an ordinary file"),
            std::string::npos)
      << t.ScreenText();
  ExpectTerminalRestored();
  EXPECT_EQ(fs::symlink_status(folder_ / "QX.CNF").type(),
            GetParam().reason == "Is a FIFO" ? fs::file_type::fifo : fs::file_type::directory);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StartUpWithASpecialFile,
    ::testing::Values(
        SpecialNode{"Fifo", [](const char* p) { return ::mkfifo(p, 0666); }, "Is a FIFO"},
        SpecialNode{"Directory", [](const char* p) { return ::mkdir(p, 0755); }, "Is a directory"}),
    [](const auto& param) { return std::string(param.param.name); });

// A save cut short by kill -9 left its temporary file; the next start removes it.
TEST_F(TerminalSession, StartRemovesWhatAnInterruptedSaveLeft) {
  std::ofstream(folder_ / ".QX.CNF.1-k9Stop", std::ios::binary) << "ORVO-MAXI 2.1\r\nhalf";
  Start();
  ASSERT_TRUE(WaitForMenu());
  EXPECT_FALSE(fs::exists(folder_ / ".QX.CNF.1-k9Stop"));
  EXPECT_TRUE(fs::exists(folder_ / "QX.CNF"));
}

// Another program rewrites QX.CNF while the utility runs: F10 asks first.
TEST_F(TerminalSession, F10AsksBeforeOverwritingAChangeMadeElsewhere) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  SettingsTable theirs;
  SetFactoryDefaults(theirs);
  theirs[13] = "5000";
  std::ofstream(folder_ / "QX.CNF", std::ios::binary) << FormatSettings(theirs);
  t.Send(kF10);
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find("QX.CNF WAS CHANGED BY ANOTHER PROGRAM OR SESSION") !=
           std::string::npos;
  })) << t.ScreenText();
  t.Send("n");
  ASSERT_TRUE(WaitForMenu());
  EXPECT_EQ(Contents(folder_ / "QX.CNF"), FormatSettings(theirs));

  WriteStandInQx(fs::perms::owner_all);
  t.Send(kF10);
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find("OVERWRITE IT? (Y/N):") != std::string::npos;
  })) << t.ScreenText();
  t.Send("y");
  const auto status = t.WaitExit();
  ASSERT_TRUE(status) << t.ScreenText();
  EXPECT_EQ(Describe(*status), "exit 0") << t.ScreenText();
  const auto entries = FileLines(folder_ / "QX.SEEN");
  ASSERT_EQ(entries.size(), 47u);
  SettingsTable ours;
  SetFactoryDefaults(ours);
  EXPECT_EQ(entries[13], ours[13] + "\r") << "this session's settings were saved";
}

class QxStart : public TerminalSession {
 protected:
  // Writes an executable script of that name into folder.
  static void WriteScript(const fs::path& path, const std::string& text,
                          fs::perms permissions = fs::perms::owner_all) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    fs::permissions(path, permissions);
  }
  // Starts the utility with bin/ first in PATH, presses F10 and gives how it ended.
  std::string RunToQx() {
    PtyTerminal& t =
        Start("xterm-256color", {"PATH=" + (folder_ / "bin").string() + ":/usr/bin:/bin"});
    if (!WaitForMenu()) return "no menu";
    t.Send(kF10);
    const auto status = t.WaitExit();
    return status ? Describe(*status) : "still running";
  }
};

// QX starts with the signal dispositions the utility was given (SIGXFSZ is not
// left ignored) and none of the utility's files open.
TEST_F(QxStart, InheritsNothingOfTheUtility) {
  WriteScript(folder_ / "QX",
              "#!/bin/sh\n"
              "grep SigIgn /proc/$$/status > QX.SIGNALS\n"
              "exec ls -l /proc/self/fd > QX.FILES\n");
  ASSERT_EQ(RunToQx(), "exit 0") << terminal_->ScreenText();
  const std::string ignored = Contents(folder_ / "QX.SIGNALS");
  ASSERT_EQ(ignored.rfind("SigIgn:", 0), 0u) << ignored;
  const unsigned long long mask = std::stoull(ignored.substr(7), nullptr, 16);
  EXPECT_EQ(mask & (1ull << (SIGXFSZ - 1)), 0u) << ignored;
  // What this test process passes on through exec reaches QX through the utility too.
  std::set<int> passedOn;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC) == 0) passedOn.insert(fd);
  }
  // ls -l: "lrwx------ 1 root root 64 Dec 12 18:30 0 -> /dev/pts/1"
  const std::string listing = Contents(folder_ / "QX.FILES");
  for (const std::string& line : FileLines(folder_ / "QX.FILES")) {
    const auto arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    const int fd = std::stoi(line.substr(line.rfind(' ', arrow - 1) + 1));
    const std::string target = line.substr(arrow + 4);
    if (fd == 1) continue;  // the listing itself
    if (fd <= 2) {
      EXPECT_EQ(target.rfind("/dev/pts/", 0), 0u) << listing;
    } else if (!passedOn.contains(fd)) {
      EXPECT_EQ(target.rfind("/proc/", 0), 0u) << "only ls's own folder:\n" << listing;
    }
  }
}

// A ./QX that is there but cannot run is reported; QX from PATH is not started instead.
TEST_F(QxStart, ALocalQxThatCannotRunIsReported) {
  WriteScript(folder_ / "bin" / "QX", "#!/bin/sh\ntouch FROM.PATH\n");
  WriteScript(folder_ / "QX", "#!/bin/sh\nexit 0\n",
              fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(RunToQx(), "exit 126");
  EXPECT_NE(terminal_->ScreenText().find("cnf-qx21: cannot start ./QX: Permission denied"),
            std::string::npos)
      << terminal_->ScreenText();
  EXPECT_FALSE(fs::exists(folder_ / "FROM.PATH"));
  ExpectTerminalRestored();
}

TEST_F(QxStart, AMissingInterpreterIsNamed) {
  WriteScript(folder_ / "QX", "#!/no/such/interpreter\n");
  EXPECT_EQ(RunToQx(), "exit 126");
  EXPECT_NE(
      terminal_->ScreenText().find("cnf-qx21: cannot start ./QX: its interpreter was not found"),
      std::string::npos)
      << terminal_->ScreenText();
}

// -C DIR and no command: the screens read and save DIR/QX.CNF, and QX starts in DIR.
TEST_F(QxStart, DashCAloneRunsTheScreensInThatFolder) {
  SettingsTable shop;
  SetFactoryDefaults(shop);
  shop[1] = "Shop Cat 1 ";
  fs::create_directories(folder_ / "shops" / "east");
  std::ofstream(folder_ / "shops" / "east" / "QX.CNF", std::ios::binary) << FormatSettings(shop);
  WriteScript(folder_ / "shops" / "east" / "QX", "#!/bin/sh\ncp QX.CNF QX.SEEN\n");
  WriteScript(folder_ / "QX", "#!/bin/sh\ntouch WRONG.QX\n");
  arguments_ = {"-C", "shops", "-C", "east"};
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  EXPECT_EQ(t.Text(8, kCategoryColumn, 10), "Shop Cat 1");
  for (const std::string& key : {kHome, kCtrlEnd, std::string("East"), kF1}) t.Send(key);
  ASSERT_TRUE(WaitForMenu());
  t.Send(kF10);
  const auto status = t.WaitExit();
  ASSERT_TRUE(status) << t.ScreenText();
  EXPECT_EQ(Describe(*status), "exit 0") << t.ScreenText();
  const auto seen = FileLines(folder_ / "shops" / "east" / "QX.SEEN");
  ASSERT_EQ(seen.size(), 47u);
  EXPECT_EQ(seen[1], "East\r");
  EXPECT_FALSE(fs::exists(folder_ / "QX.CNF"));
  EXPECT_FALSE(fs::exists(folder_ / "WRONG.QX"));
}

TEST_F(QxStart, WithoutALocalQxTheOneInPathStarts) {
  WriteScript(folder_ / "bin" / "QX", "#!/bin/sh\ntouch FROM.PATH\n");
  EXPECT_EQ(RunToQx(), "exit 0");
  EXPECT_TRUE(fs::exists(folder_ / "FROM.PATH"));
}

}  // namespace
}  // namespace cnf::e2e

// The real binary in a folder shared with other writers and users: it waits
// for a writer at work and keeps that writer's change, gives up on one that is
// stuck, bounds what it reads, follows no link another user planted, and lets
// no setting drive the terminal.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/TerminalSession.h"
#include "settings/SettingsFile.h"
#include "support/TempFolder.h"

namespace cnf::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Outcome {
  int status = -1;  // the exit status; -1 when it had to be killed
  std::string out;
  std::string err;
};

// The binary running with arguments in the current folder, in a UTF-8 locale,
// its standard input from input (or /dev/null), its output into files.
class Running {
 public:
  explicit Running(const std::vector<std::string>& arguments, int input = -1) {
    static int serial = 0;
    const std::string tag = std::to_string(++serial);
    outPath_ = "out." + tag;
    errPath_ = "err." + tag;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::dup2(input >= 0 ? input : ::open("/dev/null", O_RDONLY), STDIN_FILENO);
      ::dup2(::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
      ::dup2(::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
      std::vector<char*> argv{const_cast<char*>(CNF_BINARY)};
      for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(CNF_BINARY, argv.data());
      ::_exit(99);
    }
  }
  ~Running() { (void)Finish(std::chrono::seconds(0)); }

  bool Ended() {
    if (!status_) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    }
    return status_.has_value();
  }

  // Waits up to limit for the end; a run still going then is killed.
  Outcome Finish(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!Ended() && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Ended()) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      status_ = -1;
    }
    Outcome outcome;
    if (*status_ >= 0 && WIFEXITED(*status_)) outcome.status = WEXITSTATUS(*status_);
    outcome.out = test::ReadBytes(outPath_);
    outcome.err = test::ReadBytes(errPath_);
    fs::remove(outPath_);
    fs::remove(errPath_);
    return outcome;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string outPath_, errPath_;
};

Outcome RunToEnd(const std::vector<std::string>& arguments) {
  return Running(arguments).Finish(std::chrono::seconds(20));
}

// Another writer at work on the file, as the program's own writers work: it
// holds fcntl's lock on the open file, exclusive, until its change is in place.
class OtherWriter {
 public:
  explicit OtherWriter(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }
  ~OtherWriter() { Finish(); }
  bool Held() const { return held_; }
  // Puts bytes in the file's place, as a careful save does, then lets the lock go.
  void Save(const std::string& bytes) {
    test::WriteBytes(path_ + ".new", bytes);
    fs::rename(path_ + ".new", path_);
    Finish();
  }
  void Finish() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool held_ = false;
};

SettingsTable Defaults() {
  SettingsTable table;
  SetFactoryDefaults(table);
  return table;
}

// What the other writer saves: the defaults but for terms.1.
std::string TheirVersion() {
  SettingsTable theirs = Defaults();
  theirs[20] = "THEIRS";
  return FormatSettings(theirs);
}

std::optional<SettingsTable> FileSettings() { return ParseSettings(test::ReadBytes("QX.CNF")); }

// set started while another writer is at work waits for it, then makes its own
// change on what that writer saved: both changes are kept.
TEST(SharedFile, SetWaitsForAWriterAtWorkAndKeepsItsChange) {
  test::TempFolder folder;
  ASSERT_EQ(RunToEnd({"reset"}).status, 0);
  OtherWriter other("QX.CNF");
  ASSERT_TRUE(other.Held());
  Running set({"set", "copies=2"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(set.Ended()) << "set went ahead while the file was locked";
  other.Save(TheirVersion());
  const Outcome outcome = set.Finish(std::chrono::seconds(10));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const auto table = FileSettings();
  ASSERT_TRUE(table);
  EXPECT_EQ((*table)[19], "2");
  EXPECT_EQ((*table)[20], "THEIRS") << "the other writer's change is kept";
}

// A writer stuck with the lock (stopped, say) traps nobody: readers and writers
// give up after a few seconds, say why, and change nothing.
TEST(SharedFile, AWriterStuckWithTheLockTrapsNobody) {
  test::TempFolder folder;
  ASSERT_EQ(RunToEnd({"reset"}).status, 0);
  const std::string before = test::ReadBytes("QX.CNF");
  OtherWriter stuck("QX.CNF");
  ASSERT_TRUE(stuck.Held());
  Running set({"set", "copies=2"});
  Running get({"get", "copies"});
  for (Outcome outcome :
       {set.Finish(std::chrono::seconds(15)), get.Finish(std::chrono::seconds(15))}) {
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "cnf-qx21: QX.CNF: locked by another program or session for over 5 s\n");
  }
  EXPECT_EQ(test::ReadBytes("QX.CNF"), before);
}

// Standard input that never ends is refused at a bound; nothing is saved.
TEST(SetInput, EndlessInputIsRefusedAtABound) {
  test::TempFolder folder;
  ASSERT_EQ(RunToEnd({"reset"}).status, 0);
  const std::string before = test::ReadBytes("QX.CNF");
  const std::vector<std::pair<std::string, std::function<int()>>> inputs = {
      {"/dev/zero", [] { return ::open("/dev/zero", O_RDONLY); }},
      {"endless copies=2 lines", [] {
         int pipe[2];
         if (::pipe(pipe) != 0) return -1;
         if (::fork() == 0) {
           ::close(pipe[0]);
           ::alarm(20);
           const std::string lines(4096, '\n');
           while (::write(pipe[1], "copies=2", 8) > 0 && ::write(pipe[1], lines.data(), 1) > 0) {
           }
           ::_exit(0);
         }
         ::close(pipe[1]);
         return pipe[0];
       }}};
  for (const auto& [name, open] : inputs) {
    const int input = open();
    ASSERT_GE(input, 0) << name;
    Running set({"set"}, input);
    ::close(input);
    const Outcome outcome = set.Finish(std::chrono::seconds(10));
    EXPECT_EQ(outcome.status, 1) << name;
    EXPECT_EQ(outcome.err,
              "cnf-qx21: standard input holds more than 1 MiB, more than any settings need; "
              "nothing was saved\n")
        << name;
    EXPECT_EQ(test::ReadBytes("QX.CNF"), before) << name;
  }
}

// A connection reset after the first line is an error, not the end of the input.
TEST(SetInput, AReadErrorSavesNothing) {
  test::TempFolder folder;
  ASSERT_EQ(RunToEnd({"reset"}).status, 0);
  const std::string before = test::ReadBytes("QX.CNF");
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  // Closed with a byte it never read, the far end resets the connection.
  ASSERT_EQ(::write(ends[1], "?", 1), 1);
  ASSERT_EQ(::write(ends[0], "copies=7\n", 9), 9);
  ::close(ends[0]);
  Running set({"set"}, ends[1]);
  ::close(ends[1]);
  const Outcome outcome = set.Finish(std::chrono::seconds(10));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "cnf-qx21: cannot read standard input: Connection reset by peer; nothing was saved\n");
  EXPECT_EQ(test::ReadBytes("QX.CNF"), before);
}

// F10 while another writer is at work waits for it; finding the file changed
// by then, it asks before overwriting.
TEST_F(TerminalSession, F10WaitsForAWriterAtWorkThenAsks) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  OtherWriter other((folder_ / "QX.CNF").string());
  ASSERT_TRUE(other.Held());
  WriteStandInQx(fs::perms::owner_all);
  t.Send(kF10);
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find("SAVING ALL SETTINGS") != std::string::npos;
  })) << t.ScreenText();
  EXPECT_FALSE(t.WaitExit(std::chrono::milliseconds(300))) << "saved while the file was locked";
  other.Save(TheirVersion());
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find("QX.CNF WAS CHANGED BY ANOTHER PROGRAM OR SESSION") !=
           std::string::npos;
  })) << t.ScreenText();
  t.Send("n");
  ASSERT_TRUE(WaitForMenu());
  EXPECT_EQ(test::ReadBytes((folder_ / "QX.CNF").string()), TheirVersion());
}

// F10 facing a lock nobody lets go says so after a few seconds and keeps the
// edits; once the file is free, F10 saves them.
TEST_F(TerminalSession, F10GivesUpOnAStuckWriterAndKeepsTheEdits) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  t.Send(kHome + kCtrlEnd + "Mine" + kF1);
  ASSERT_TRUE(WaitForMenu());
  auto stuck = std::make_unique<OtherWriter>((folder_ / "QX.CNF").string());
  ASSERT_TRUE(stuck->Held());
  t.Send(kF10);
  ASSERT_TRUE(t.WaitUntil(
      [&] {
        return t.ScreenText().find("QX.CNF: locked by another program or session for over 5 s") !=
               std::string::npos;
      },
      std::chrono::seconds(10)))
      << t.ScreenText();
  t.Send("x");
  ASSERT_TRUE(WaitForMenu());
  stuck.reset();
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kF10, entries));
  EXPECT_EQ(entries[1].rfind("Mine", 0), 0u) << entries[1];
}

// Root starts the screens in a folder all may write, where the user nobody made
// QX.CNF a link to a file only root may read: the start is refused, naming the
// link and its owner, and the file stays as it was.
TEST_F(TerminalSession, StartRefusesALinkAnotherUserPlanted) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as nobody";
  if (std::system("setpriv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv";
  ::chmod(folder_.c_str(), 0755);  // nobody may pass through to the shared folder
  const fs::path secret = folder_ / "secret";
  fs::create_directory(secret);
  fs::permissions(secret, fs::perms::owner_all);
  test::WriteBytes((secret / "shadow").string(), "root:secret\n");
  const fs::path shop = folder_ / "shop";
  fs::create_directory(shop);
  ::chmod(shop.c_str(), 01777);
  const std::string plant = "setpriv --reuid=nobody --regid=nogroup --clear-groups ln -s '" +
                            (secret / "shadow").string() + "' '" + (shop / "QX.CNF").string() + "'";
  ASSERT_EQ(std::system(plant.c_str()), 0);
  folder_ = shop;  // the session runs in the shared folder
  PtyTerminal& t = Start();
  const auto status = t.WaitExit();
  folder_ = shop.parent_path();
  ASSERT_TRUE(status) << t.ScreenText();
  EXPECT_EQ(Describe(*status), "exit 1");
  std::string said = t.ScreenText();
  std::erase(said, '\n');  // the message wraps at the 80th column
  EXPECT_NE(said.find("cnf-qx21: settings file QX.CNF: not followed, a link owned by nobody in a "
                      "shared folder"),
            std::string::npos)
      << t.ScreenText();
  EXPECT_EQ(test::ReadBytes((secret / "shadow").string()), "root:secret\n");
  EXPECT_TRUE(fs::is_symlink(shop / "QX.CNF"));
}

// What a command prints runs in a real terminal: a heading that would retitle
// the window and fill the clipboard (OSC 52) shows as text and does neither.
TEST(CommandInTmux, GetShowsAHostileValueWithoutObeyingIt) {
  test::TempFolder folder;
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
  SettingsTable table = Defaults();
  table[35] =
      "\x1b]2;PWNED\x07\x1b]52;c;cm0gLXJm\x07"
      "ACME";
  test::WriteBytes("QX.CNF", FormatSettings(table));
  // A private server that takes the clipboard from programs, as many are set up.
  test::WriteBytes("tmux.conf", "set -g set-clipboard on\n");
  const std::string tmux =
      "tmux -S '" + folder.path() + "/tmux.socket' -f '" + folder.path() + "/tmux.conf' ";
  const auto output = [&](const std::string& arguments) {
    std::string out;
    if (FILE* pipe = ::popen((tmux + arguments + " 2>/dev/null").c_str(), "r")) {
      char chunk[4096];
      for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        out.append(chunk, got);
      }
      ::pclose(pipe);
    }
    return out;
  };
  struct Server {
    std::function<void()> stop;
    ~Server() { stop(); }
  } server{[&] { (void)output("kill-server"); }};
  const std::string command = "cd '" + folder.path() + "' && LC_ALL=C.UTF-8 '" +
                              std::string(CNF_BINARY) + "' get heading.1; sleep 30";
  ASSERT_EQ(std::system((tmux + "new-session -d -x 80 -y 25 \"" + command + "\"").c_str()), 0);
  std::string pane;
  for (int i = 0; i < 250 && pane.find("ACME") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pane = output("capture-pane -p -t 0");
  }
  EXPECT_NE(pane.find("\\x1B]2;PWNED\\x07\\x1B]52;c;cm0gLXJm\\x07ACME"), std::string::npos) << pane;
  EXPECT_NE(output("display -p -t 0 '#{pane_title}'"), "PWNED\n");
  EXPECT_EQ(output("list-buffers"), "") << "the clipboard was written";
}

}  // namespace
}  // namespace cnf::e2e

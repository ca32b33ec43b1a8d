#include "platform/Spooler.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/FileDescriptor.h"
#include "support/Failures.h"
#include "support/TempFolder.h"

namespace cnf {
namespace {

using test::FailureOf;

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// PATH for the test's lifetime; the old value comes back afterwards.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() { ::setenv("PATH", old_.c_str(), 1); }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string old_;
};

// A stand-in lp, first on PATH, in a fresh current folder.
class SpoolerTest : public ::testing::Test {
 protected:
  void InstallLp(const std::string& body) {
    const std::string bin = folder_.path() + "/bin";
    ::mkdir(bin.c_str(), 0755);
    WriteBytes(bin + "/lp", "#!/bin/sh\n" + body);
    ::chmod((bin + "/lp").c_str(), 0755);
    path_.emplace(bin + ":" + std::string(std::getenv("PATH")));
  }
  std::string Received() const { return ReadBytes(folder_.path() + "/received"); }
  std::string SaveInput() const { return "cat > '" + folder_.path() + "/received'\n"; }

  TempFolder folder_;
  std::optional<ScopedPath> path_;
};

// Our own stdout and stderr sent to a file for the duration, to catch a child
// that writes onto the terminal.
class CapturedOutput {
 public:
  explicit CapturedOutput(const std::string& file) {
    saved_out_ = ::dup(STDOUT_FILENO);
    saved_err_ = ::dup(STDERR_FILENO);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~CapturedOutput() {
    ::dup2(saved_out_, STDOUT_FILENO);
    ::dup2(saved_err_, STDERR_FILENO);
    ::close(saved_out_);
    ::close(saved_err_);
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

 private:
  int saved_out_;
  int saved_err_;
};

// Larger than a pipe's buffer, so the writer must wait for the reader.
std::string LongPage() {
  std::string page;
  for (int line = 0; line < 40000; ++line) page += "FOOTER LINE #6 .....: text\r\n";
  return page;
}

TEST_F(SpoolerTest, HandsLpThePageInUtf8AndKeepsItsOutputOffTheTerminal) {
  InstallLp(SaveInput() + "echo \"$*\" > '" + folder_.path() +
            "/arguments'\necho 'request id is office-7 (1 file(s))'\necho noise >&2\n");
  // C-cedilla, a frame corner and rule, sharp s, the small square; CR LF and the form feed stay.
  const std::string page = "\x80 \xC9\xCD\xBB \xE1\xFE\r\n\r\n\f\r\n";
  const std::string utf8 =
      "\xC3\x87 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xC3\x9F\xE2\x96\xA0\r\n\r\n\f\r\n";

  std::optional<std::string> result;
  {
    const CapturedOutput captured(folder_.path() + "/terminal");
    result = FailureOf(SpoolPage(page, {}, {}));
  }
  EXPECT_EQ(result, std::nullopt);
  EXPECT_EQ(Received(), utf8);
  EXPECT_EQ(ReadBytes(folder_.path() + "/terminal"), "");
  EXPECT_EQ(ReadBytes(folder_.path() + "/arguments"),
            "-o page-left=0 -o page-right=0 -o page-top=0 -o page-bottom=0 -o cpi=10 -o lpi=6 "
            "-o PrinterEncoding=CP437\n");

  EXPECT_EQ(FailureOf(SpoolPage(page + LongPage(), {}, {})), std::nullopt);
  EXPECT_EQ(Received(), utf8 + LongPage());
}

// lp gets the layout of the queue CUPS described; a failure while no CUPS
// scheduler answers is told as that, not in lp's words.
TEST_F(SpoolerTest, LaysThePageOutForTheQueueAndNamesAMissingScheduler) {
  InstallLp("cat >/dev/null\necho \"$*\" > '" + folder_.path() + "/arguments'\n");
  const PrintQueue letter{PrintQueue::Kind::kPages, 612, 792, 12, 12, 12, 12};
  EXPECT_EQ(FailureOf(SpoolPage("LIST\n\f", letter, {})), std::nullopt);
  EXPECT_EQ(ReadBytes(folder_.path() + "/arguments"),
            "-o page-left=18 -o page-right=18 -o page-top=15 -o page-bottom=15 -o cpi=10 "
            "-o lpi=6.05 -o PrinterEncoding=CP437\n");

  const PrintQueue none{PrintQueue::Kind::kNoScheduler};
  EXPECT_EQ(FailureOf(SpoolPage("LIST\n\f", none, {})), std::nullopt) << "an lp of another spooler";
  InstallLp("cat >/dev/null\necho 'lp: Error - No default destination.' >&2\nexit 1\n");
  EXPECT_EQ(FailureOf(SpoolPage("LIST\n\f", none, {})), std::string(kNoScheduler));
  EXPECT_EQ(FailureOf(SpoolPage("LIST\n\f", {}, {})), "lp: Error - No default destination.");
}

// CUPS_SERVER for the test's lifetime.
class ScopedCupsServer {
 public:
  explicit ScopedCupsServer(const std::string& server) {
    if (const char* old = std::getenv("CUPS_SERVER")) old_ = old;
    ::setenv("CUPS_SERVER", server.c_str(), 1);
  }
  ~ScopedCupsServer() {
    if (old_) {
      ::setenv("CUPS_SERVER", old_->c_str(), 1);
    } else {
      ::unsetenv("CUPS_SERVER");
    }
  }
  ScopedCupsServer(const ScopedCupsServer&) = delete;
  ScopedCupsServer& operator=(const ScopedCupsServer&) = delete;

 private:
  std::optional<std::string> old_;
};

TEST(AskPrintQueue, NoServerIsNoScheduler) {
  TempFolder folder;
  const ScopedCupsServer server(folder.path() + "/nothing-listens.sock");
  const Result<PrintQueue> queue = AskPrintQueue({});
  ASSERT_EQ(FailureOf(queue), std::nullopt);
  EXPECT_EQ(queue->kind, PrintQueue::Kind::kNoScheduler);
}

// A server that takes the connection and never answers: Esc and the time
// limit end the question as they end lp, and leave no process behind.
TEST(AskPrintQueue, ASilentServerIsCancelledOrTimedOut) {
  TempFolder folder;
  const std::string path = folder.path() + "/silent.sock";
  const FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener.get(), 8), 0);
  const ScopedCupsServer server(path);
  const SpoolLimits limits{std::chrono::milliseconds(1500), std::chrono::milliseconds(300)};

  int asked = 0;
  EXPECT_EQ(FailureOf(AskPrintQueue([&] { return ++asked >= 3; }, limits)),
            std::string(kSpoolCancelled));
  const auto start = std::chrono::steady_clock::now();
  const Result<PrintQueue> timedOut = AskPrintQueue({}, limits);
  EXPECT_EQ(FailureOf(timedOut), QueueTimedOut(limits.timeLimit));
  EXPECT_LT(std::chrono::steady_clock::now() - start, limits.timeLimit + std::chrono::seconds(1));
  EXPECT_FALSE(timedOut.ok()) << "no queue comes with the time-out";
  siginfo_t info{};
  EXPECT_NE(::waitid(P_ALL, 0, &info, WEXITED | WNOHANG), 0) << "no child left to reap";
}

struct FailureCase {
  const char* name;
  std::string script;
  bool longPage;
  std::string reason;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SpoolerFailure : public SpoolerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SpoolerFailure, ReturnsTheReason) {
  const FailureCase& c = GetParam();
  InstallLp(c.script);
  EXPECT_EQ(FailureOf(SpoolPage(c.longPage ? LongPage() : "LIST\n\f", {}, {})), c.reason);
}

const std::string kNoDestination = "lp: Error - no default destination available.";

INSTANTIATE_TEST_SUITE_P(
    Lp, SpoolerFailure,
    ::testing::Values(
        FailureCase{
            "FirstStderrLineTrimmed",
            "cat >/dev/null\necho '\n  " + kNoDestination + "  ' >&2\necho more >&2\nexit 1\n",
            false, kNoDestination},
        // Ends before reading: writing the rest must not kill us with SIGPIPE.
        FailureCase{"EndsWithoutReading", "echo '" + kNoDestination + "' >&2\nexit 1\n", true,
                    kNoDestination},
        FailureCase{"SilentFailure", "cat >/dev/null\nexit 3\n", false, "lp ended with status 3"},
        FailureCase{"Killed", "kill -9 $$\n", false, "lp ended by signal 9"},
        FailureCase{"ClaimsSuccessWithoutTheWholePage", "echo 'request id is office-8'\nexit 0\n",
                    true, "lp did not take the whole page"},
        // A first line without end is kept only in part, so memory stays bounded.
        FailureCase{"EndlessFirstLineKeptInPart",
                    "head -c 3000000 /dev/zero | tr '\\0' x >&2\nexit 1\n", false,
                    std::string(4096, 'x')},
        // lp leads a session without a terminal, so it cannot ask for a password.
        FailureCase{"RunsInASessionOfItsOwn",
                    "set -- $(cat /proc/$$/stat)\n"
                    "if [ \"$6\" = $$ ]; then echo 'own session' >&2; else echo shared >&2; fi\n"
                    "exit 1\n",
                    false, "own session"},
        FailureCase{"MessageTurnedIntoCp437",
                    "echo 'lp: kein Standardziel verf\xC3\xBCgbar \xE2\x9C\x93' >&2\nexit 1\n",
                    false, "lp: kein Standardziel verf\x81gbar ?"},
        // A broken character costs only its own byte: the letter after it stays.
        FailureCase{"BrokenCharacterKeepsTheNextByte",
                    "printf 'lp: \\303Abc \\342\\202x \\355\\240\\200\\n' >&2\nexit 1\n", false,
                    "lp: ?Abc ??x ???"}),
    [](const auto& param) { return std::string(param.param.name); });

// A stuck lp costs the test about two seconds at most.
constexpr SpoolLimits kShortLimits{std::chrono::milliseconds(1500), std::chrono::milliseconds(300)};

// False once pid has ended (a zombie has ended too).
bool Alive(pid_t pid) {
  const std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// Signals arrive a moment after they are sent: waits up to a second for pid to end.
bool Ends(pid_t pid) {
  for (int tries = 0; tries < 100 && Alive(pid); ++tries) ::usleep(10'000);
  return !Alive(pid);
}

struct StuckCase {
  const char* name;
  std::string script;  // each process it starts adds its pid to the file "pids"
  bool pressEsc;
  std::optional<std::string> reason;
};

void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }

class SpoolerNeverFreezes : public SpoolerTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(SpoolerNeverFreezes, ComesBackWithinTheLimitAndLeavesNothingRunning) {
  const StuckCase& c = GetParam();
  InstallLp("echo $$ > pids\n" + c.script);
  int asked = 0;
  const auto start = std::chrono::steady_clock::now();
  const auto result = FailureOf(SpoolPage(
      LongPage(), {}, [&] { return ++asked >= 3 && c.pressEsc; }, kShortLimits));
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(result, c.reason);
  EXPECT_LT(took, kShortLimits.timeLimit + kShortLimits.grace + std::chrono::seconds(2));
  std::istringstream pids(ReadBytes(folder_.path() + "/pids"));
  int count = 0;
  for (pid_t pid = 0; pids >> pid; ++count) EXPECT_TRUE(Ends(pid)) << "process " << pid;
  EXPECT_GE(count, 1);
}

const std::string kSleeper = "sleep 1000 &\necho $! >> pids\n";
const std::string kIgnoreTerm = "trap '' TERM\n";

INSTANTIATE_TEST_SUITE_P(
    Lp, SpoolerNeverFreezes,
    ::testing::Values(
        StuckCase{"NeverEnds", kSleeper + "wait\n", false, SpoolTimedOut(kShortLimits.timeLimit)},
        StuckCase{"IgnoresSigterm", kIgnoreTerm + kSleeper + "while :; do sleep 1; done\n", false,
                  SpoolTimedOut(kShortLimits.timeLimit)},
        StuckCase{"WritesErrorsWithoutEnd", "yes 'lp: printer on fire' >&2\n", false,
                  SpoolTimedOut(kShortLimits.timeLimit)},
        StuckCase{"EscCancels", kSleeper + "wait\n", true, std::string(kSpoolCancelled)},
        StuckCase{"EscCancelsDespiteSigterm",
                  kIgnoreTerm + kSleeper + "while :; do sleep 1; done\n", true,
                  std::string(kSpoolCancelled)},
        // lp's exit ends the print even though its child holds the pipes open.
        StuckCase{"ChildKeepsThePipesAfterSuccess",
                  "cat >/dev/null\n" + kSleeper + "echo 'request id is office-9'\nexit 0\n", false,
                  std::nullopt},
        StuckCase{"ChildKeepsThePipesAfterFailure",
                  kSleeper + "echo 'lp: The printer or class does not exist.' >&2\nexit 1\n", false,
                  "lp: The printer or class does not exist."}),
    [](const auto& param) { return std::string(param.param.name); });

// An lp that hangs outlives no program killed with SIGKILL, which leaves the
// program no moment to end it: the kernel ends it, session of its own and all.
TEST_F(SpoolerTest, AHungLpEndsWithAProgramKilledOutright) {
  const std::string pidFile = folder_.path() + "/lp.pid";
  InstallLp("echo $$ > '" + pidFile + "'\nexec sleep 1000\n");
  const pid_t program = ::fork();
  if (program == 0) {
    ::alarm(20);
    (void)SpoolPage("LIST\n", PrintQueue{}, {});
    ::_exit(0);
  }
  pid_t lp = 0;
  for (int tries = 0; tries < 500 && lp == 0; ++tries) {
    std::istringstream(ReadBytes(pidFile)) >> lp;
    ::usleep(10'000);
  }
  ASSERT_GT(lp, 0) << "lp did not start";
  ::kill(program, SIGKILL);
  ::waitpid(program, nullptr, 0);
  EXPECT_TRUE(Ends(lp));
  ::kill(lp, SIGKILL);  // whatever the outcome, nothing is left running
}

TEST(Spooler, MissingLpIsNamed) {
  TempFolder folder;
  const ScopedPath path(folder.path());
  const auto reason = FailureOf(SpoolPage("LIST\n", {}, {}));
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ(*reason, "lp: command not found");
}

}  // namespace
}  // namespace cnf

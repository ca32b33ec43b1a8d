// The settings file shared by sessions and scripts: changes made at the same
// time are all kept or asked about, what a file holds reaches a terminal only
// as visible characters, and every writer tidies up after saves cut short.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MenuRun.h"
#include "app/Subcommands.h"
#include "settings/SettingsFile.h"
#include "support/Failures.h"
#include "support/TempFolder.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::FailureOf;

using test::Keys;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

SubcommandResult Command(const std::vector<std::string_view>& arguments,
                         SubcommandContext context = {}) {
  return RunSubcommand(arguments, context);
}

SettingsTable Defaults() {
  SettingsTable table;
  SetFactoryDefaults(table);
  return table;
}

// Runs each body in a child process of its own, all let go at the same moment,
// each with a time limit; gives their exit statuses (128 + signal when killed).
std::vector<int> RunTogether(const std::vector<std::function<int()>>& bodies) {
  int gate[2];
  if (::pipe(gate) != 0) return {};
  std::vector<pid_t> children;
  for (const auto& body : bodies) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(gate[1]);
      ::alarm(20);
      char ignored;
      (void)!::read(gate[0], &ignored, 1);  // until the gate closes
      ::_exit(body());
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  std::vector<int> statuses;
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  return statuses;
}

struct FileSetUp {
  const char* name;
  bool secondLink;  // a second hard link: every save is written in place
};

void PrintTo(const FileSetUp& s, std::ostream* os) { *os << s.name; }

class ConcurrentSets : public ::testing::TestWithParam<FileSetUp> {
 protected:
  TempFolder folder;
};

// Ten set runs at once, each on a setting of its own, round after round: every
// run exits 0 and every change is in the file.
TEST_P(ConcurrentSets, LoseNoChange) {
  ASSERT_EQ(Command({"reset"}).status, 0);
  if (GetParam().secondLink) {
    ASSERT_EQ(::link("QX.CNF", "BACKUP.CNF"), 0);
  }
  constexpr int kRounds = 6;
  for (int round = 1; round <= kRounds; ++round) {
    std::vector<std::function<int()>> sets;
    for (int n = 1; n <= 10; ++n) {
      sets.push_back([=] {
        const std::string assignment =
            "terms." + std::to_string(n) + "=ROUND " + std::to_string(round);
        const SubcommandResult set = Command({"set", assignment});
        return set.status;
      });
    }
    const std::vector<int> statuses = RunTogether(sets);
    EXPECT_EQ(statuses, std::vector<int>(10, 0)) << "round " << round;
    const auto table = ParseSettings(ReadBytes("QX.CNF"));
    ASSERT_TRUE(table) << "round " << round;
    for (int n = 1; n <= 10; ++n) {
      EXPECT_EQ((*table)[19 + n], "ROUND " + std::to_string(round))
          << "terms." << n << ", round " << round;
    }
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ConcurrentSets,
                         ::testing::Values(FileSetUp{"ReplacedWhole", false},
                                           FileSetUp{"WrittenInPlace", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Two sessions press F10 at the same moment, each with an edit of its own:
// whichever saves second finds the file changed and asks, so no session starts
// QX with its change lost.
TEST(ConcurrentSaves, TwoSessionsPressingF10TogetherLoseNothingUnasked) {
  TempFolder folder;
  ASSERT_EQ(FailureOf(SaveSettings(Defaults())), std::nullopt);
  for (int round = 0; round < 12 && !HasFailure(); ++round) {
    ASSERT_EQ(FailureOf(SaveSettings(Defaults())), std::nullopt);
    std::vector<std::function<int()>> sessions;
    for (const int entry : {20, 21}) {
      sessions.push_back([entry] {
        test::TestProgram t;
        SettingsOnDisk seen;
        if (FailureOf(LoadSettings(t.settings(), seen))) return 2;
        t.program.settingsOnDisk = seen;
        t.settings()[entry] = "EDITED";
        // Started QX: 0; asked, and answered N: 1.
        return test::RunMainMenu(t, Keys().Press(key::F10).Type("n")) ? 0 : 1;
      });
    }
    const std::vector<int> statuses = RunTogether(sessions);
    ASSERT_EQ(statuses.size(), 2u);
    const auto table = ParseSettings(ReadBytes("QX.CNF"));
    ASSERT_TRUE(table);
    EXPECT_NE(statuses, std::vector<int>({1, 1})) << "one of them saves";
    for (int i = 0; i < 2; ++i) {
      EXPECT_LE(statuses[i], 1) << "session " << i;
      if (statuses[i] == 0) {
        EXPECT_EQ((*table)[20 + i], "EDITED") << "session " << i << " started QX, round " << round;
      }
    }
  }
}

// A setting's bytes that would drive a terminal: a window title and the clipboard.
SettingsTable HostileSettings() {
  SettingsTable table = Defaults();
  table[35] =
      "\x1b]2;PWNED\x07"
      "ACME";
  table[41] = "\x1b]52;c;cm0gLXJm\x07";
  return table;
}

// On a terminal the commands show control characters as \xNN; into a pipe get
// keeps the exact bytes, so get --all | set leaves the file as it is; check and
// every message always show them escaped.
TEST(CommandOutput, ControlCharactersReachATerminalOnlyEscaped) {
  TempFolder folder;
  ASSERT_EQ(FailureOf(SaveSettings(HostileSettings())), std::nullopt);
  const std::string original = ReadBytes("QX.CNF");
  SubcommandContext terminal;
  terminal.outputIsTerminal = true;

  EXPECT_EQ(Command({"get", "heading.1"}, terminal).out, "\\x1B]2;PWNED\\x07ACME\n");
  EXPECT_EQ(Command({"get", "heading.1"}).out,
            "\x1b]2;PWNED\x07"
            "ACME\n");
  for (const std::vector<std::string_view>& shown :
       {std::vector<std::string_view>{"get", "--all"}, {"list"}}) {
    const std::string out = Command(shown, terminal).out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    EXPECT_NE(out.find("\\x1B]52;c;cm0gLXJm\\x07"), std::string::npos) << out;
  }
  const SubcommandResult check = Command({"check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out.find('\x1b'), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("heading.1 \"\\x1B]2;PWNED\\x07ACME\""), std::string::npos) << check.out;

  SubcommandContext piped;
  const std::string lines = Command({"get", "--all"}).out;
  piped.readInput = [&] { return Result<std::string>(lines); };
  EXPECT_EQ(Command({"set"}, piped).status, 0);
  EXPECT_EQ(ReadBytes("QX.CNF"), original);

  for (const std::string_view hostile :
       {std::string_view("no\x1b]2;X\x07such=1"), std::string_view("copies=\x1b[2J\x9b"
                                                                   "2J")}) {
    const SubcommandResult set = Command({"set", hostile});
    EXPECT_NE(set.status, 0);
    EXPECT_EQ(set.err.find_first_of("\x1b\x07\x9b"), std::string::npos) << set.err;
    EXPECT_NE(set.err.find("\\x1B"), std::string::npos) << set.err;
  }
  EXPECT_EQ(ReadBytes("QX.CNF"), original);
}

// Standard input that could not be read whole saves nothing.
TEST(CommandInput, AnUnreadableInputSavesNothing) {
  TempFolder folder;
  ASSERT_EQ(Command({"reset"}).status, 0);
  const std::string before = ReadBytes("QX.CNF");
  SubcommandContext context;
  context.readInput = [] {
    return Result<std::string>(Failure{"cannot read standard input: Connection reset by peer"});
  };
  const SubcommandResult set = Command({"set"}, context);
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.err,
            "cnf-qx21: cannot read standard input: Connection reset by peer; nothing was saved\n");
  EXPECT_EQ(ReadBytes("QX.CNF"), before);
}

// A save cut short in place leaves the old file's tail after the 47 lines: check says so.
TEST(CommandOutput, CheckReportsLinesAfterTheLastEntry) {
  TempFolder folder;
  const std::string whole = FormatSettings(Defaults());
  for (const auto& [tail, says] :
       {std::pair<std::string, std::string>{"ection 'P'.\r\n", "1 line after entry 46 is not read"},
        {"x\r\ny\r\nz", "3 lines after entry 46 are not read"}}) {
    WriteBytes("QX.CNF", whole + tail);
    const SubcommandResult check = Command({"check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "QX.CNF: " + says + "\n");
  }
  WriteBytes("QX.CNF", whole);
  EXPECT_EQ(Command({"check"}).status, 0);
}

struct Writer {
  const char* name;
  std::function<void()> write;
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

class EveryWriter : public ::testing::TestWithParam<Writer> {};

// What a save killed midway left is removed by the next writer, whichever it is.
TEST_P(EveryWriter, RemovesWhatASaveCutShortLeft) {
  TempFolder folder;
  ASSERT_EQ(FailureOf(SaveSettings(Defaults())), std::nullopt);
  WriteBytes(".QX.CNF.1-k9Stop", "ORVO-MAXI 2.1\r\nhalf");
  GetParam().write();
  EXPECT_FALSE(std::filesystem::exists(".QX.CNF.1-k9Stop"));
}

INSTANTIATE_TEST_SUITE_P(
    Writers, EveryWriter,
    ::testing::Values(Writer{"Set",
                             [] {
                               EXPECT_EQ(Command({"set", "copies=2"}).status, 0);
                             }},
                      Writer{"Reset", [] { EXPECT_EQ(Command({"reset"}).status, 0); }},
                      Writer{"F10",
                             [] {
                               test::TestProgram session;
                               EXPECT_TRUE(test::RunMainMenu(session, Keys().Press(key::F10)));
                             }},
                      Writer{"R",
                             [] {
                               test::TestProgram session;
                               EXPECT_TRUE(test::RunMainMenu(session, Keys().Type("R ")));
                             }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace cnf

// The binary as a command: its arguments, and a start-up without a terminal.
// No terminal is needed for either.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace cnf {
namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the binary with arguments in the current folder, stdin from /dev/null.
Outcome RunBinary(const std::vector<std::string>& arguments) {
  const std::string outPath = "stdout.txt", errPath = "stderr.txt";
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
    ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(CNF_BINARY)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(CNF_BINARY, argv.data());
    ::_exit(99);
  }
  Outcome outcome;
  int status = 0;
  ::waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = test::ReadBytes(outPath);
  outcome.err = test::ReadBytes(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return outcome;
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
  test::TempFolder folder;
  const Outcome help = RunBinary({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: cnf-qx21"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const Outcome version = RunBinary({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("cnf-qx21 ", 0), 0u) << version.out;
  EXPECT_EQ(test::FolderListing(), "") << "answering writes no settings file";
}

TEST(CommandLine, AnyOtherArgumentIsAUsageError) {
  test::TempFolder folder;
  const Outcome outcome = RunBinary({"--frobnicate"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "usage: cnf-qx21 [--help | --version]\n");
}

// The terminal is checked first; a settings file of another version stays as it was.
TEST(StartUp, WithoutATerminalNoFileIsTouched) {
  test::TempFolder folder;
  test::WriteBytes("QX.CNF", "ORVO-MAXI 2.0\r\nmine\r\n");
  const Outcome outcome = RunBinary({});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("terminal"), std::string::npos) << outcome.err;
  EXPECT_EQ(test::ReadBytes("QX.CNF"), "ORVO-MAXI 2.0\r\nmine\r\n");
  EXPECT_EQ(test::FolderListing(), "QX.CNF\n");
}

TEST(StartUp, WithoutATerminalItSaysSo) {
  test::TempFolder folder;
  const Outcome outcome = RunBinary({});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("terminal"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace cnf

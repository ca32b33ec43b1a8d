// The playbook of examples/ansible, run by Debian's ansible-core on this
// machine (connection local) with the program of the build tree: two shops,
// each a folder of its own.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace cnf {
namespace {

// The outcome of one shell run: status stays -1 when popen fails or the shell did not end by
// exiting, and changed is filled only by Play.
struct Outcome {
  int status = -1;
  std::string output;
  std::map<std::string, int> changed;  // per shop, from the play's recap
};

// What a shell command printed, standard error included, and its exit status.
Outcome Shell(const std::string& command) {
  Outcome run;
  // Standard error is folded into the pipe, so ansible's failures appear in the assertion
  // messages.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    run.output.append(chunk, got);
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class Playbook : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v ansible-playbook >/dev/null 2>&1") != 0) {
      // Skips the whole test where ansible-playbook is not on PATH, so a machine without
      // ansible-core still passes.
      GTEST_SKIP() << "ansible-playbook is missing (Debian's ansible-core)";
    }
    // Relative paths, resolved against the working directory, as are the paths that Get and
    // ReadBytes use below.
    std::filesystem::create_directories("home");
    std::filesystem::create_directories("east");
    std::filesystem::create_directories("west");
  }

  Outcome Play(const std::string& options = {}) {
    const std::string here = folder_.path();
    // HOME points into the test's own folder so ansible's per-user files stay there, and NOCOLOR
    // keeps the recap free of escape codes the regex would not match.
    Outcome run = Shell("cd '" CNF_EXAMPLES_DIR "/ansible' && HOME='" + here +
                        "/home' ANSIBLE_NOCOLOR=1 ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3 "
                        "ansible-playbook -i inventory.yml -c local -e shops_root='" +
                        here + "' -e cnf_qx21='" CNF_BINARY "' apply-settings.yml " + options);
    // A recap line such as "shop-east.example.com : ok=4 changed=1" gives changed["shop-east"] =
    // 1; hosts whose lines do not match are left out of the map.
    const std::regex recap(R"((shop-\w+)\.example\.com\s*:\s*ok=\d+\s+changed=(\d+))");
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), recap), end; it != end;
         ++it) {
      run.changed[(*it)[1]] = std::stoi((*it)[2]);
    }
    return run;
  }

  test::TempFolder folder_;
};

// LC_ALL makes the program print non-ASCII values such as the ñ of footer.2 as UTF-8; several
// names in one call give one line each.
std::string Get(const std::string& shop, const std::string& name) {
  return Shell("LC_ALL=C.UTF-8 '" CNF_BINARY "' -C " + shop + " get " + name).output;
}

// The modification time in nanoseconds, so that a rewrite within the same second still shows; a
// failed stat leaves the zeroed struct and gives 0.
long Modified(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mtim.tv_sec * 1'000'000'000L + info.st_mtim.tv_nsec;
}

TEST_F(Playbook, ChangedThenUnchangedAndCheckModeChangesNothing) {
  const std::map<std::string, int> both{{"shop-east", 1}, {"shop-west", 1}};
  const std::map<std::string, int> none{{"shop-east", 0}, {"shop-west", 0}};

  const Outcome first = Play();
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(first.changed, both) << first.output;
  EXPECT_EQ(Get("east", "heading.1"), "ACME HARDWARE EAST\n");
  EXPECT_EQ(Get("west", "heading.1 copies footer.2"),
            "ACME HARDWARE WEST\n2\nSe habla espa\u00f1ol\n");
  const std::string east = test::ReadBytes("east/QX.CNF");
  const long eastTime = Modified("east/QX.CNF");

  // A second run of the same playbook must find nothing to change and leave the file's bytes and
  // its time untouched.
  const Outcome second = Play();
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.changed, none) << second.output;
  EXPECT_EQ(test::ReadBytes("east/QX.CNF"), east);
  EXPECT_EQ(Modified("east/QX.CNF"), eastTime) << "an unchanged file is not written again";

  // A shop changed by hand: check mode says what a run would put back, and saves nothing.
  ASSERT_EQ(Shell("'" CNF_BINARY "' -C east set copies=5").status, 0);
  const std::string drifted = test::ReadBytes("east/QX.CNF");
  const Outcome check = Play("--check");
  ASSERT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(check.changed, (std::map<std::string, int>{{"shop-east", 1}, {"shop-west", 0}}))
      << check.output;
  // The check-mode diff names the drifted value and the one a real run would restore, with its
  // quotes escaped in ansible's output.
  EXPECT_NE(check.output.find(R"(copies: \"5\" -> \"2\")"), std::string::npos) << check.output;
  EXPECT_EQ(test::ReadBytes("east/QX.CNF"), drifted);
}

}  // namespace
}  // namespace cnf

// The Debian package as built by tools/package.sh: unpacked into a folder of
// the test's own, its program run and its bash completion loaded by bash.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/PtyTerminal.h"
#include "support/BashCompletion.h"
#include "support/TempFolder.h"

namespace cnf::e2e {
namespace {

namespace fs = std::filesystem;

// What a shell command printed on standard output, and whether it succeeded.
struct ShellRun {
  bool ok = false;
  std::string out;
};

ShellRun Shell(const std::string& command) {
  ShellRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    run.out.append(chunk, got);
  }
  run.ok = ::pclose(pipe) == 0;
  return run;
}

class Package : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path dir = CNF_PACKAGE_DIR;
    if (!dir.empty() && fs::is_directory(dir)) {
      for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("cnf-qx21_") && name.ends_with(".deb")) deb_ = entry.path();
      }
    }
    if (deb_.empty())
      GTEST_SKIP() << "no package in \"" << dir.string() << "\": run tools/package.sh";
    root_ = fs::path(folder_.path()) / "root";
    ASSERT_TRUE(Shell("dpkg-deb -x '" + deb_.string() + "' '" + root_.string() + "'").ok);
  }

  std::string Field(const std::string& name) const {
    std::string value = Shell("dpkg-deb -f '" + deb_.string() + "' " + name).out;
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  test::TempFolder folder_;
  fs::path deb_;
  fs::path root_;
};

TEST_F(Package, HoldsTheProgramItsManualCompletionAndDocuments) {
  EXPECT_EQ(deb_.filename().string(),
            "cnf-qx21_" + Field("Version") + "_" + Field("Architecture") + ".deb");
  EXPECT_EQ(Field("Version"), CNF_VERSION);
  // Worked out from the shared libraries the program links: the C library and terminfo's.
  const std::string depends = Field("Depends");
  EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libtinfo6"), std::string::npos) << depends;
  for (const char* path :
       {"usr/share/man/man1/cnf-qx21.1.gz", "usr/share/bash-completion/completions/cnf-qx21",
        "usr/share/doc/cnf-qx21/copyright", "usr/share/doc/cnf-qx21/changelog.gz",
        "usr/share/doc/cnf-qx21/README.md"}) {
    EXPECT_TRUE(fs::is_regular_file(root_ / path)) << path;
  }
  const ShellRun manual = Shell("man -l '" + (root_ / "usr/share/man/man1/cnf-qx21.1.gz").string() +
                                "' 2>&1 | head -n 3");
  EXPECT_NE(manual.out.find("CNF-QX21(1)"), std::string::npos) << manual.out;
}

TEST_F(Package, TheInstalledProgramRuns) {
  const std::string program = (root_ / "usr/bin/cnf-qx21").string();
  EXPECT_EQ(
      Shell("'" + program + "' --version").out.rfind(std::string("cnf-qx21 ") + CNF_VERSION, 0),
      0u);
  const std::string shop = folder_.path() + "/shop";
  fs::create_directory(shop);
  EXPECT_TRUE(Shell("'" + program + "' -C '" + shop + "' set copies=3").ok);
  EXPECT_EQ(Shell("'" + program + "' -C '" + shop + "' get copies").out, "3\n");
}

// bash-completion finds the script where the package puts it and loads it on demand.
TEST_F(Package, BashCompletionLoadsItAndCompletes) {
  const char* kLoader = "/usr/share/bash-completion/bash_completion";
  if (!fs::exists(kLoader))
    GTEST_SKIP() << kLoader << " is missing: install Debian's bash-completion";
  const ShellRun run =
      Shell("XDG_DATA_DIRS='" + (root_ / "usr/share").string() +
            "' bash --norc --noprofile -c '. " + kLoader +
            "; __load_completion cnf-qx21 || exit 1; COMP_LINE=\"cnf-qx21 set tax.sh\" "
            "COMP_POINT=22; _cnf_qx21; echo \"${COMPREPLY[@]}\"'");
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.out, "tax.shipping=\n");
}

// Tab pressed in an interactive bash on a terminal, with the installed script sourced.
TEST_F(Package, TabCompletesInBash) {
  PtyOptions options;
  options.program = "/bin/bash";
  options.arguments = {"--norc", "--noprofile", "-i"};
  options.folder = folder_.path();
  options.environment = {"PS1=$ "};
  PtyTerminal t(options);
  const std::string script = (root_ / "usr/share/bash-completion/completions/cnf-qx21").string();
  t.Send(". '" + script + "'\n");
  t.Send("cnf-qx21 set tax.lab\t");
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find("$ cnf-qx21 set tax.labor=") != std::string::npos;
  })) << t.ScreenText();
  t.Send("F\t#");  // the mark shows the blank that ended the word
  EXPECT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find("$ cnf-qx21 set tax.labor=FALSE #") != std::string::npos;
  })) << t.ScreenText();
  t.Send("\x03exit\n");
}

}  // namespace
}  // namespace cnf::e2e

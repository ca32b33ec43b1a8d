// The printed list through stand-in lp programs, first on PATH, in the real
// binary: each comes back to the menu, and the run's edits reach QX whole.
// CUPS_SERVER names a socket nothing listens on, so that what the program
// asks of CUPS first has the same answer on every machine: no scheduler.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/TerminalSession.h"
#include "platform/PrintQueue.h"
#include "support/TempFolder.h"

namespace cnf::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kNoticeTitle = " THE LIST COULD NOT BE PRINTED ";
const std::string kEscNote = " PRINTING - PRESS 'Esc' TO CANCEL ";

struct StandInLp {
  const char* name;
  std::string script;
  bool pressEsc;       // it never ends by itself
  std::string reason;  // what the notice says
};

void PrintTo(const StandInLp& lp, std::ostream* os) { *os << lp.name; }

class PrintThrough : public TerminalSession, public ::testing::WithParamInterface<StandInLp> {
 protected:
  PtyTerminal& StartWithLp(const std::string& script) {
    fs::create_directory(folder_ / "bin");
    std::ofstream(folder_ / "bin" / "lp") << "#!/bin/sh\n" << script;
    fs::permissions(folder_ / "bin" / "lp", fs::perms::owner_all);
    return Start("xterm-256color", {"PATH=" + (folder_ / "bin").string() + ":/usr/bin:/bin",
                                    "CUPS_SERVER=" + (folder_ / "no-cups.sock").string()});
  }
  bool Shows(const std::string& text) const {
    return terminal_->ScreenText().find(text) != std::string::npos;
  }
};

TEST_P(PrintThrough, ComesBackToTheMenuWithTheEditsKept) {
  const StandInLp& lp = GetParam();
  PtyTerminal& t = StartWithLp(lp.script);
  ASSERT_TRUE(WaitForMenu());
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  for (const std::string& key : {kHome, kCtrlEnd, std::string("Edited")}) t.Send(key);
  ASSERT_TRUE(t.WaitUntil([&] { return t.Text(8, kCategoryColumn, 6) == "Edited"; }))
      << t.ScreenText();
  t.Send(kF1);
  ASSERT_TRUE(WaitForMenu());

  t.Send("D");
  ASSERT_TRUE(t.WaitUntil([&] { return Shows("PRINTER IS READY... "); })) << t.ScreenText();
  t.Send("\r");
  if (lp.pressEsc) {
    ASSERT_TRUE(t.WaitUntil([&] { return Shows(kEscNote); })) << t.ScreenText();
    EXPECT_EQ(t.Text(20, 60), "Y") << "the answer stays on screen";
    t.Send("\x1b");
  }
  ASSERT_TRUE(t.WaitUntil([&] { return Shows(kNoticeTitle) && Shows(lp.reason); }))
      << t.ScreenText();
  EXPECT_FALSE(Shows("Password")) << "lp drew on the screen";
  t.Send("x");
  ASSERT_TRUE(WaitForMenu());
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kF10, entries));
  EXPECT_EQ(entries[1], "Edited");
}

INSTANTIATE_TEST_SUITE_P(
    Lp, PrintThrough,
    ::testing::Values(
        StandInLp{"NeverEnds", "cat >/dev/null\nsleep 1000\n", true,
                  "Printing was cancelled with Esc."},
        StandInLp{"WritesErrorsWithoutEnd", "yes 'lp: printer on fire' >&2\n", true,
                  "Printing was cancelled with Esc."},
        // lp's words would blame a destination; no scheduler answered, and the notice says so.
        StandInLp{"ChildKeepsThePipes",
                  "cat >/dev/null\nsleep 1000 &\n"
                  "echo 'lp: Error - No default destination.' >&2\nexit 1\n",
                  false, std::string(kNoScheduler)},
        // A queue that needs a login: CUPS' lp asks on /dev/tty, which it cannot open here.
        StandInLp{"AsksForAPasswordOnTheTerminal",
                  "cat >/dev/null\n"
                  "{ printf 'Password for root on localhost? ' >/dev/tty; } 2>/dev/null &&\n"
                  "  read pw </dev/tty && exit 0\n"
                  "echo 'lp: Unauthorized' >&2\nexit 1\n",
                  false, std::string(kNoScheduler)}),
    [](const auto& param) { return std::string(param.param.name); });

// The program ended while lp runs (the terminal hung up, a kill): lp, which has a
// session of its own, and what it started end too.
TEST_F(TerminalSession, AnEndingSignalWhilePrintingEndsLpToo) {
  fs::create_directory(folder_ / "bin");
  std::ofstream(folder_ / "bin" / "lp")
      << "#!/bin/sh\ntrap '' TERM HUP\necho $$ > lp.pid\ncat >/dev/null\nsleep 1000\n";
  fs::permissions(folder_ / "bin" / "lp", fs::perms::owner_all);
  PtyTerminal& t =
      Start("xterm-256color", {"PATH=" + (folder_ / "bin").string() + ":/usr/bin:/bin"});
  ASSERT_TRUE(WaitForMenu());
  t.Send("D");
  ASSERT_TRUE(
      t.WaitUntil([&] { return t.ScreenText().find("PRINTER IS READY") != std::string::npos; }));
  t.Send("\r");
  ASSERT_TRUE(t.WaitUntil([&] { return t.ScreenText().find(kEscNote) != std::string::npos; }));
  ASSERT_TRUE(t.WaitUntil([&] { return fs::exists(folder_ / "lp.pid"); }));
  const pid_t lp = std::stoi(test::ReadBytes((folder_ / "lp.pid").string()));
  t.Signal(SIGHUP);
  ASSERT_TRUE(t.WaitExit());
  // Gone, or a zombie left to whoever reaps orphans here.
  const auto running = [lp] {
    std::ifstream status("/proc/" + std::to_string(lp) + "/stat");
    std::string pid, name, state;
    return status >> pid >> name >> state && state != "Z";
  };
  for (int tries = 0; tries < 100 && running(); ++tries) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(running()) << "lp " << lp << " still runs";
  if (running()) ::kill(lp, SIGKILL);
}

}  // namespace
}  // namespace cnf::e2e

// What reaches the terminal, and the terminal kept whole: notices before
// steps that do not wait for a key, one bell per burst, repaint on Ctrl-L and
// after a stop, keys ignored while the screen cannot be shown, every ending
// signal putting the terminal back.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/TerminalSession.h"
#include "support/TempFolder.h"

namespace cnf::e2e {
namespace {

namespace fs = std::filesystem;

// Drawing the main menu again, every cell of it, takes at least this many bytes.
constexpr std::size_t kWholeMenu = 1000;

TEST_F(TerminalSession, SavingNoticeReachesTheTerminalBeforeQxStarts) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  const std::size_t before = t.BytesReceived();
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kF10, entries));
  const std::string output = t.Output().substr(before);
  const std::size_t notice = output.find("SAVING ALL SETTINGS - STANDBY PLEASE");
  const std::size_t handedOver = output.find("\x1b[?1049l");  // xterm's rmcup
  ASSERT_NE(notice, std::string::npos);
  EXPECT_LT(notice, handedOver);
}

// Refused keys read together ring once, not once each: a paste of letters
// into the menu is not a flood of bells on a slow line.
TEST_F(TerminalSession, RefusedKeysInABurstRingOnce) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  ASSERT_TRUE(t.WaitQuiet(50ms));
  const int bells = t.Bells();
  t.Send(std::string(10000, 'x'));
  ASSERT_TRUE(t.WaitUntil([&] { return t.Bells() > bells; }));
  ASSERT_TRUE(t.WaitQuiet(300ms));
  // At most one bell per read of what arrived, a few reads in all; not one per key.
  EXPECT_LE(t.Bells() - bells, 20);
  EXPECT_TRUE(MenuShown()) << t.ScreenText();
}

// The tone before a question goes out with the screen that asks it: one
// update, the question drawn and then the bell, not a bell on the old screen.
TEST_F(TerminalSession, ToneGoesOutWithTheScreenItSoundsFor) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  ASSERT_TRUE(t.WaitQuiet(50ms));
  const std::size_t before = t.BytesReceived();
  t.Send("D");  // the settings list: a tone, then the printer question
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find("PRINTER IS READY") != std::string::npos;
  })) << t.ScreenText();
  ASSERT_TRUE(t.WaitQuiet(100ms));
  const std::string output = t.Output().substr(before);
  const std::size_t question = output.find("PRINTER IS READY");
  const std::size_t bell = output.find('\a');
  ASSERT_NE(bell, std::string::npos);
  EXPECT_LT(question, bell);
}

// Ctrl-L is no key of the menu (no bell) and draws every cell again.
TEST_F(TerminalSession, CtrlLRepaintsTheWholeScreen) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  ASSERT_TRUE(t.WaitQuiet(50ms));
  const int bells = t.Bells();
  const std::size_t bytes = t.BytesReceived();
  t.Send("\x0c");
  ASSERT_TRUE(t.WaitUntil([&] { return t.BytesReceived() - bytes > kWholeMenu; }));
  ASSERT_TRUE(t.WaitQuiet(100ms));
  EXPECT_EQ(t.Bells(), bells);
  EXPECT_TRUE(MenuShown()) << t.ScreenText();
}

// After a stop, the shell left the terminal in line mode: on continuing the
// program takes its modes back and draws every cell again.
TEST_F(TerminalSession, ContinuedAfterAStopTakesTheTerminalBack) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  ASSERT_TRUE(t.WaitQuiet(50ms));
  t.Signal(SIGSTOP);
  struct termios lineMode = t.Settings();
  lineMode.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
  lineMode.c_iflag |= ICRNL | IXON;
  t.SetSettings(lineMode);
  const std::size_t bytes = t.BytesReceived();
  t.Signal(SIGCONT);
  ASSERT_TRUE(t.WaitUntil([&] { return t.BytesReceived() - bytes > kWholeMenu; }));
  ASSERT_TRUE(t.WaitQuiet(100ms));
  const struct termios raw = t.Settings();
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
  EXPECT_TRUE(MenuShown()) << t.ScreenText();
  t.Send("C");
  EXPECT_TRUE(WaitForCategories());
}

// A stop sent from outside gives the terminal back as it was found while the
// program is stopped; continuing takes it again.
TEST_F(TerminalSession, StopFromOutsideGivesTheTerminalBackMeanwhile) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Signal(SIGTSTP);
  ASSERT_TRUE(t.WaitUntil([&] { return !t.AltScreen() && (t.Settings().c_lflag & ECHO) != 0; }));
  ExpectTerminalRestored();
  EXPECT_FALSE(t.WaitExit(50ms));
  t.Signal(SIGCONT);
  ASSERT_TRUE(t.WaitUntil([&] { return t.AltScreen() && MenuShown(); })) << t.ScreenText();
  EXPECT_EQ(t.Settings().c_lflag & (ECHO | ICANON | ISIG), 0u);
  t.Send("C");
  EXPECT_TRUE(WaitForCategories());
}

// At 80 x 24 only the size message shows: R (which deletes the settings file)
// and F10 (which saves and starts QX) do nothing until the menu can be seen.
TEST_F(TerminalSession, KeysDoNothingWhileTheTerminalIsTooSmall) {
  PtyTerminal& t = Start("xterm-256color", {}, 24, 80);
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find("this one is 80 x 24.") != std::string::npos;
  })) << t.ScreenText();
  // The settings are read (and the defaults written) once the terminal is taken over.
  ASSERT_TRUE(t.WaitUntil([&] { return fs::exists(folder_ / "QX.CNF"); }));
  t.Send("r");
  t.Send(kF10);
  ASSERT_TRUE(t.WaitQuiet(200ms));
  EXPECT_TRUE(fs::exists(folder_ / "QX.CNF"));
  EXPECT_FALSE(t.WaitExit(0ms));
  t.Resize(25, 80);
  EXPECT_TRUE(WaitForMenu());
}

struct UnsizedCase {
  const char* name;
  const char* term;
  std::vector<std::string> environment;
  bool menu;  // else the size message, and keys do nothing
};

void PrintTo(const UnsizedCase& c, std::ostream* os) { *os << c.name; }

class UnsizedTerminal : public TerminalSession,
                        public ::testing::WithParamInterface<UnsizedCase> {};

// A pseudo-terminal whose kernel size is 0 x 0: the size is taken from LINES
// and COLUMNS, then from terminfo, and the size rule applies to that. A vt220
// has 24 lines: E C C Y must not erase CUSTOMER.DTA on a screen nobody sees.
TEST_P(UnsizedTerminal, SizeFromTheEnvironmentOrTerminfo) {
  const UnsizedCase& c = GetParam();
  test::WriteBytes((folder_ / "CUSTOMER.DTA").string(), "customers");
  PtyOptions options;
  options.program = CNF_BINARY;
  options.folder = folder_.string();
  options.term = c.term;
  options.sized = false;
  options.environment = c.environment;
  terminal_ = std::make_unique<PtyTerminal>(options);
  PtyTerminal& t = *terminal_;
  if (c.menu) {
    ASSERT_TRUE(WaitForMenu());
    return;
  }
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find("this one is 80 x 24.") != std::string::npos;
  })) << t.ScreenText();
  t.Send("ecc");
  t.Send("y");
  ASSERT_TRUE(t.WaitQuiet(300ms));
  EXPECT_TRUE(fs::exists(folder_ / "CUSTOMER.DTA"));
  EXPECT_FALSE(MenuShown()) << t.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(
    KernelSizeZero, UnsizedTerminal,
    ::testing::Values(UnsizedCase{"Vt220FromTerminfo", "vt220", {}, false},
                      UnsizedCase{"XtermFromTerminfo", "xterm-256color", {}, false},
                      UnsizedCase{
                          "Vt220WithLinesAndColumns", "vt220", {"LINES=25", "COLUMNS=80"}, true},
                      UnsizedCase{"LinesAloneWithTerminfoColumns", "vt220", {"LINES=25"}, true}),
    [](const auto& param) { return std::string(param.param.name); });

// A terminal that cannot grow (a serial terminal of 24 rows) traps nobody: Ctrl-C
// leaves, the terminal whole, the settings file as it was, QX not started.
TEST_F(TerminalSession, CtrlCLeavesWhileTheTerminalIsTooSmall) {
  WriteStandInQx(fs::perms::owner_all);
  PtyTerminal& t = Start("xterm-256color", {}, 24, 80);
  ASSERT_TRUE(t.WaitUntil([&] { return fs::exists(folder_ / "QX.CNF"); }));
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find("leaves without saving.") != std::string::npos;
  })) << t.ScreenText();
  const std::string before = test::ReadBytes((folder_ / "QX.CNF").string());
  t.Send("\x03");
  const auto status = t.WaitExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(Describe(*status), "exit 1");
  ExpectTerminalRestored();
  EXPECT_NE(t.ScreenText().find("left with Ctrl-C"), std::string::npos) << t.ScreenText();
  EXPECT_EQ(test::ReadBytes((folder_ / "QX.CNF").string()), before);
  EXPECT_FALSE(fs::exists(folder_ / "QX.SEEN")) << "QX was not started";
}

// Keys typed before the program has shown anything (a slow start, a paste) are
// dropped: R would otherwise delete the settings file unseen.
TEST_F(TerminalSession, KeysTypedBeforeTheFirstScreenAreDropped) {
  const fs::path slowStart = folder_ / "slow-start";
  {
    std::ofstream script(slowStart);
    script << "#!/bin/sh\n/bin/sleep 0.5\nexec '" << CNF_BINARY << "'\n";
  }
  fs::permissions(slowStart, fs::perms::owner_all);
  test::WriteBytes((folder_ / "QX.CNF").string(), "");
  PtyOptions options;
  options.program = slowStart.string();
  options.folder = folder_.string();
  terminal_ = std::make_unique<PtyTerminal>(options);
  terminal_->Send("r");  // into the terminal while the program is still starting
  ASSERT_TRUE(WaitForMenu()) << terminal_->ScreenText();
  EXPECT_TRUE(terminal_->WaitQuiet(200ms));
  EXPECT_TRUE(MenuShown()) << terminal_->ScreenText();
  EXPECT_TRUE(fs::exists(folder_ / "QX.CNF"));
}

// A terminal without an alternate screen is left clean for what follows: the
// menu is gone and the report that QX cannot start is there to read.
TEST_F(TerminalSession, LeftCleanWithoutAnAlternateScreenTheReportReadable) {
  for (const std::string term : {"linux", "vt220"}) {
    PtyTerminal& t = Start(term);
    ASSERT_TRUE(WaitForMenu()) << term;
    t.Send(kF10);  // no QX anywhere: the start fails and says so
    const auto status = t.WaitExit();
    ASSERT_TRUE(status) << term;
    EXPECT_EQ(Describe(*status), "exit 127") << term;
    t.WaitQuiet(100ms);
    EXPECT_FALSE(t.AltScreen()) << term;
    const std::string screen = t.ScreenText();
    EXPECT_EQ(screen.find("Exit Configure"), std::string::npos) << term << ":\n" << screen;
    EXPECT_EQ(screen.find(kPrompt), std::string::npos) << term << ":\n" << screen;
    EXPECT_NE(t.Row(1).find("cannot start QX"), std::string::npos) << term << ":\n" << screen;
  }
}

class DeadlySignal : public TerminalSession, public ::testing::WithParamInterface<int> {};

// Every signal whose default action ends the process puts the terminal back
// first and then ends it by that same signal.
TEST_P(DeadlySignal, RestoresTheTerminalAndDies) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Signal(GetParam());
  const auto status = t.WaitExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(Describe(*status), "signal " + std::to_string(GetParam()));
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Signals, DeadlySignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGABRT, SIGQUIT, SIGUSR1,
                                           SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGVTALRM, SIGPROF,
                                           SIGSYS, SIGTRAP, SIGPWR, SIGSTKFLT, SIGPOLL, SIGRTMIN,
                                           SIGRTMAX),
                         [](const auto& param) {
                           const char* name = sigabbrev_np(param.param);
                           return name != nullptr ? std::string(name)
                                                  : "SIG" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace cnf::e2e

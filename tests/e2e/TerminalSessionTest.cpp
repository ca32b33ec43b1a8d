#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <vterm.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/PtyTerminal.h"

namespace cnf::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kTitle = " C O N F I G U R E   O R V O   M A X I ";
const std::string kPrompt = " Enter '1st LETTER' Of Your Selection: ";
const std::string kF10 = "\x1b[21~";
const std::string kAltZero = "\0330";  // ESC 0

int LineCount(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) ++lines;
  return lines;
}

std::string Describe(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Each test runs the binary in a fresh folder of its own.
class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "cnf-e2e-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    terminal_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  PtyTerminal& Start(const std::string& term = "xterm-256color",
                     std::vector<std::string> environment = {}, int rows = 25, int columns = 80) {
    PtyOptions options;
    options.rows = rows;
    options.columns = columns;
    options.program = CNF_BINARY;
    options.folder = folder_.string();
    options.term = term;
    options.environment = std::move(environment);
    terminal_ = std::make_unique<PtyTerminal>(options);
    return *terminal_;
  }

  // The main menu is up and waits for a letter at the end of its prompt.
  bool MenuShown() const {
    const PtyTerminal& t = *terminal_;
    return t.Text(4, 21, static_cast<int>(kTitle.size())) == kTitle &&
           t.Text(20, 22, static_cast<int>(kPrompt.size())) == kPrompt &&
           t.Text(25, 1, 19) == " F1 = Previous Menu" && t.CursorRow() == 20 &&
           t.CursorColumn() == 61;
  }

  ::testing::AssertionResult WaitForMenu() {
    if (terminal_->WaitUntil([this] { return MenuShown(); })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no main menu; the screen:\n"
                                         << terminal_->ScreenText();
  }

  // A stand-in for the invoicing program: it keeps the settings file it found.
  void WriteStandInQx(fs::perms permissions) {
    const fs::path qx = folder_ / "QX";
    std::ofstream(qx) << "#!/bin/sh\ncp QX.CNF QX.SEEN\nexit 0\n";
    fs::permissions(qx, permissions);
  }

  // Left as found: the normal screen, a visible cursor, echo and line input.
  void ExpectTerminalRestored() const {
    const PtyTerminal& t = *terminal_;
    EXPECT_FALSE(t.AltScreen());
    EXPECT_TRUE(t.CursorVisible());
    const struct termios settings = t.Settings();
    EXPECT_NE(settings.c_lflag & ECHO, 0u);
    EXPECT_NE(settings.c_lflag & ICANON, 0u);
    EXPECT_NE(settings.c_lflag & ISIG, 0u);
  }

  fs::path folder_;
  std::unique_ptr<PtyTerminal> terminal_;
};

TEST_F(TerminalSession, DrawsTheMainMenuInColour) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  EXPECT_EQ(LineCount(folder_ / "QX.CNF"), 47);
  EXPECT_EQ(t.Text(9, 7, 18), "CATEGORIES - SALES") << t.ScreenText();
  EXPECT_EQ(t.Text(9, 6), " ");
  EXPECT_EQ(t.Text(2, 3, 3), "╔══");
  EXPECT_EQ(t.Text(23, 77), "╝");
  EXPECT_TRUE(t.AltScreen());
  EXPECT_TRUE(t.CursorVisible());
  EXPECT_EQ(t.CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  // Raw: Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q and Ctrl-V reach the program as keys.
  const struct termios raw = t.Settings();
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);

  // PC colours, not ANSI numbers: blue 1 is ANSI 4, red 4 is ANSI 1, yellow 14 is bright 3.
  struct Colours {
    int row, column, foreground, background;
  };
  for (const Colours& c : {Colours{1, 1, 15, 4}, Colours{4, 19, 12, 7}, Colours{4, 21, 15, 0},
                           Colours{19, 17, 15, 1}, Colours{7, 9, 11, 0}, Colours{9, 7, 7, 0}}) {
    EXPECT_EQ(t.Foreground(c.row, c.column), c.foreground) << c.row << "," << c.column;
    EXPECT_EQ(t.Background(c.row, c.column), c.background) << c.row << "," << c.column;
  }
}

struct PlainTerminal {
  const char* name;
  std::string term;
  std::vector<std::string> environment;
};

void PrintTo(const PlainTerminal& p, std::ostream* os) { *os << p.name; }

class TerminalWithoutColour : public TerminalSession,
                              public ::testing::WithParamInterface<PlainTerminal> {};

// Without colours the light and red bands show reversed and bright text bold.
TEST_P(TerminalWithoutColour, StaysLegible) {
  PtyTerminal& t = Start(GetParam().term, GetParam().environment);
  ASSERT_TRUE(WaitForMenu());
  EXPECT_EQ(t.Background(1, 1), -1);
  EXPECT_FALSE(t.Reverse(1, 1));
  EXPECT_FALSE(t.Reverse(9, 7));
  EXPECT_TRUE(t.Reverse(4, 19));   // title band, grey
  EXPECT_TRUE(t.Reverse(19, 17));  // prompt frame, red
  EXPECT_FALSE(t.Reverse(4, 21));
  EXPECT_TRUE(t.Bold(4, 21));
  EXPECT_FALSE(t.Bold(9, 7));
  EXPECT_TRUE(t.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalWithoutColour,
                         ::testing::Values(PlainTerminal{"vt220", "vt220", {}},
                                           PlainTerminal{
                                               "NO_COLOR", "xterm-256color", {"NO_COLOR=1"}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TerminalSession, FramesUseLineDrawingOutsideUtf8) {
  PtyTerminal& t = Start("xterm-256color", {"LANG=C", "LC_ALL=C"});
  // Not WaitForMenu: libvterm 0.1.4 wraps a repeat (REP) that ends in the last
  // column one cell early, which puts the footer's row out of place here.
  ASSERT_TRUE(t.WaitUntil([&] { return t.CursorRow() == 20 && t.CursorColumn() == 61; }))
      << t.ScreenText();
  EXPECT_EQ(t.Text(4, 21, static_cast<int>(kTitle.size())), kTitle);
  EXPECT_EQ(t.Text(2, 3, 3), "┌──");
  EXPECT_EQ(t.Text(23, 77), "┘");
  EXPECT_EQ(t.Text(9, 7, 18), "CATEGORIES - SALES");
}

struct StartKey {
  const char* name;
  std::string term;
  std::string bytes;
};

void PrintTo(const StartKey& k, std::ostream* os) { *os << k.name; }

class ExitKey : public TerminalSession, public ::testing::WithParamInterface<StartKey> {};

// F10 saves the settings and starts QX on a terminal put back as it was.
TEST_P(ExitKey, SavesAndStartsQx) {
  WriteStandInQx(fs::perms::owner_all);
  PtyTerminal& t = Start(GetParam().term);
  ASSERT_TRUE(WaitForMenu());
  t.Send(GetParam().bytes);
  const auto status = t.WaitExit();
  ASSERT_TRUE(status) << t.ScreenText();
  EXPECT_EQ(Describe(*status), "exit 0");
  EXPECT_EQ(LineCount(folder_ / "QX.SEEN"), 47);
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Keys, ExitKey,
                         ::testing::Values(StartKey{"XtermF10", "xterm-256color", kF10},
                                           StartKey{"AltZeroIsF10", "xterm-256color", kAltZero},
                                           StartKey{"Vt220F10", "vt220", kF10},
                                           StartKey{"LinuxF10", "linux", kF10}),
                         [](const auto& param) { return std::string(param.param.name); });

struct BrokenQx {
  const char* name;
  bool present;
  int status;
};

void PrintTo(const BrokenQx& b, std::ostream* os) { *os << b.name; }

class QxCannotStart : public TerminalSession, public ::testing::WithParamInterface<BrokenQx> {};

TEST_P(QxCannotStart, ExitsWithTheShellsStatus) {
  if (GetParam().present) WriteStandInQx(fs::perms::owner_read | fs::perms::owner_write);
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Send(kF10);
  const auto status = t.WaitExit();
  ASSERT_TRUE(status) << t.ScreenText();
  EXPECT_EQ(Describe(*status), "exit " + std::to_string(GetParam().status));
  EXPECT_NE(t.ScreenText().find("QX"), std::string::npos) << t.ScreenText();
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Qx, QxCannotStart,
                         ::testing::Values(BrokenQx{"Missing", false, 127},
                                           BrokenQx{"NotExecutable", true, 126}),
                         [](const auto& param) { return std::string(param.param.name); });

class EndingSignal : public TerminalSession, public ::testing::WithParamInterface<int> {};

// A signal from outside ends the program by that signal, the terminal put back first.
TEST_P(EndingSignal, RestoresTheTerminalAndDies) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Signal(GetParam());
  const auto status = t.WaitExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(Describe(*status), "signal " + std::to_string(GetParam()));
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGABRT),
                         [](const auto& param) { return std::string(sigabbrev_np(param.param)); });

struct IgnoredKey {
  const char* name;
  std::string bytes;
  int bells;  // each refused key rings once
};

void PrintTo(const IgnoredKey& k, std::ostream* os) { *os << k.name; }

class MenuIgnores : public TerminalSession, public ::testing::WithParamInterface<IgnoredKey> {};

// Unknown sequences vanish and Ctrl-C is only a refused key; "x" after them
// rings once more to show all has been read. Nothing is redrawn.
TEST_P(MenuIgnores, KeysThatAreNoChoice) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  ASSERT_TRUE(t.WaitQuiet(50ms));
  const int bells = t.Bells();
  const std::size_t bytes = t.BytesReceived();
  t.Send(GetParam().bytes + "x");
  EXPECT_TRUE(t.WaitUntil([&] { return t.Bells() >= bells + GetParam().bells + 1; }));
  EXPECT_TRUE(t.WaitQuiet(100ms));
  EXPECT_EQ(t.Bells(), bells + GetParam().bells + 1);
  EXPECT_LT(t.BytesReceived() - bytes, 16u);
  EXPECT_TRUE(MenuShown()) << t.ScreenText();
  EXPECT_FALSE(t.WaitExit(0ms));
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuIgnores,
                         ::testing::Values(IgnoredKey{"CtrlC", "\x03", 1},
                                           IgnoredKey{"CtrlZ", "\x1a", 1},
                                           IgnoredKey{"UnknownCsi", "\x1b[99~", 0},
                                           IgnoredKey{"ShiftF1", "\x1b[1;2P", 0},
                                           IgnoredKey{"UnknownSs3", "\x1bOz", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// Esc alone is answered at once and the program goes on: an "r" typed a
// moment later is a key of its own (Reset), not Alt-R.
TEST_F(TerminalSession, EscIsAnsweredPromptly) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  const std::size_t bytes = t.BytesReceived();
  t.Send("\x1b");
  ASSERT_TRUE(t.WaitQuiet(200ms));
  EXPECT_LT(t.BytesReceived() - bytes, 64u) << "the redraw after Esc resent the screen";
  t.Send("r");
  EXPECT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find("ALL SETTINGS HAVE BEEN RESET") != std::string::npos;
  })) << t.ScreenText();
  EXPECT_FALSE(fs::exists(folder_ / "QX.CNF"));
}

// Too small shows the size needed, from the start or after a resize; large
// enough shows the whole menu again, at the top left of a larger terminal.
TEST_F(TerminalSession, ResizeShowsTheSizeNeededThenTheMenu) {
  PtyTerminal& t = Start("xterm-256color", {}, 25, 79);
  auto sizeMessage = [&](const std::string& size) {
    std::string screen = t.ScreenText();
    std::replace(screen.begin(), screen.end(), '\n', ' ');
    return screen.find("at least 80 x 25; this one is " + size + ".") != std::string::npos &&
           screen.find(kTitle) == std::string::npos;
  };
  EXPECT_TRUE(t.WaitUntil([&] { return sizeMessage("79 x 25"); })) << t.ScreenText();
  t.Resize(25, 80);
  EXPECT_TRUE(WaitForMenu());
  t.Resize(20, 60);
  EXPECT_TRUE(t.WaitUntil([&] { return sizeMessage("60 x 20"); })) << t.ScreenText();
  t.Resize(30, 100);
  EXPECT_TRUE(WaitForMenu());
  EXPECT_EQ(t.Text(2, 3), "╔");
  EXPECT_EQ(t.Background(1, 1), 4);
  EXPECT_EQ(t.Row(26), std::string(100, ' '));
}

}  // namespace
}  // namespace cnf::e2e

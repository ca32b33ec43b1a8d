#include <gtest/gtest.h>
#include <signal.h>
#include <vterm.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/TerminalSession.h"
#include "settings/SettingsFile.h"

namespace cnf::e2e {
namespace {

namespace fs = std::filesystem;

TEST_F(TerminalSession, DrawsTheMainMenuInColour) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  EXPECT_EQ(FileLines(folder_ / "QX.CNF").size(), 47u);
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
  // A blank shows no foreground (-1 here): only its background is checked.
  struct Colours {
    int row, column, foreground, background;
  };
  for (const Colours& c :
       {Colours{1, 1, -1, 4}, Colours{2, 3, 15, 0}, Colours{4, 19, -1, 7}, Colours{4, 22, 15, 0},
        Colours{19, 17, 15, 1}, Colours{7, 9, 11, 0}, Colours{9, 7, 7, 0}}) {
    if (c.foreground >= 0) {
      EXPECT_NE(t.Text(c.row, c.column), " ") << c.row << "," << c.column;
      EXPECT_EQ(t.Foreground(c.row, c.column), c.foreground) << c.row << "," << c.column;
    }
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
  EXPECT_FALSE(t.Reverse(4, 22));
  EXPECT_TRUE(t.Bold(4, 22));  // "C" of the title, bright white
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

// Outside UTF-8 the graphics sets' samples stay apart: A's shade is the
// line-drawing set's checkerboard, B's block a '#'.
TEST_F(TerminalSession, GraphicsSetsStayApartOutsideUtf8) {
  PtyTerminal& t = Start("xterm-256color", {"LANG=C", "LC_ALL=C"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.CursorRow() == 20 && t.CursorColumn() == 61; }))
      << t.ScreenText();
  t.Send("pgc");
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.Text(6, 24, 35) == "MAKE YOUR SELECTION (A/B/C/D/E/F): " && t.CursorRow() == 6;
  })) << t.ScreenText();
  std::string shade;
  std::string block;
  for (int i = 0; i < 28; ++i) {
    shade += "▒";
    block += "#";
  }
  EXPECT_EQ(t.Text(13, 8, 28), shade) << t.ScreenText();
  EXPECT_EQ(t.Text(17, 8, 28), block) << t.ScreenText();
}

// Outside UTF-8, a name holding a byte the terminal cannot show (CP437 130,
// "é") shows a plain stand-in in its place, and the byte itself is saved as it was.
TEST_F(TerminalSession, HighByteShowsAStandInAndIsSavedAsItWas) {
  SettingsTable settings;
  SetFactoryDefaults(settings);
  settings[1] = "Caf\x82";
  std::ofstream(folder_ / "QX.CNF", std::ios::binary) << FormatSettings(settings);
  PtyTerminal& t = Start("xterm-256color", {"LANG=C", "LC_ALL=C"});
  // Not WaitForMenu: the footer's row is out of place here (see above).
  const auto menuDrawn = [&] {
    return t.Text(23, 77) == "┘" && t.CursorRow() == 20 && t.CursorColumn() == 61;
  };
  ASSERT_TRUE(t.WaitUntil(menuDrawn)) << t.ScreenText();
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  EXPECT_EQ(t.Text(8, kCategoryColumn, 11), "Cafe-------") << t.ScreenText();
  EXPECT_EQ(t.CursorColumn(), kCategoryColumn + 4);

  t.Send(kF1);
  ASSERT_TRUE(t.WaitUntil(menuDrawn)) << t.ScreenText();
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kF10, entries));
  EXPECT_EQ(entries[1], "Caf\x82");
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
  Start(GetParam().term);
  ASSERT_TRUE(WaitForMenu());
  std::vector<std::string> entries;
  EXPECT_TRUE(SaveAndStartQx(GetParam().bytes, entries));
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

struct IgnoredKey {
  const char* name;
  std::string bytes;
  int bells;  // each refused key rings once
};

void PrintTo(const IgnoredKey& k, std::ostream* os) { *os << k.name; }

class MenuIgnores : public TerminalSession, public ::testing::WithParamInterface<IgnoredKey> {};

// Unknown sequences, keys of no use at a menu and Ctrl-C are refused keys,
// each rung once; "x" after them rings once more to show all has been read.
// Nothing is redrawn.
TEST_P(MenuIgnores, KeysThatAreNoChoice) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  ASSERT_TRUE(t.WaitQuiet(50ms));
  const int bells = t.Bells();
  const std::size_t bytes = t.BytesReceived();
  t.Send(GetParam().bytes);
  EXPECT_TRUE(t.WaitQuiet(100ms));
  EXPECT_EQ(t.Bells(), bells + GetParam().bells);
  t.Send("x");
  EXPECT_TRUE(t.WaitUntil([&] { return t.Bells() >= bells + GetParam().bells + 1; }));
  EXPECT_TRUE(t.WaitQuiet(100ms));
  EXPECT_EQ(t.Bells(), bells + GetParam().bells + 1);
  EXPECT_LT(t.BytesReceived() - bytes, 16u);
  EXPECT_TRUE(MenuShown()) << t.ScreenText();
  EXPECT_FALSE(t.WaitExit(0ms));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuIgnores,
    ::testing::Values(IgnoredKey{"CtrlC", "\x03", 1}, IgnoredKey{"CtrlZ", "\x1a", 1},
                      IgnoredKey{"UnknownCsi", "\x1b[99~", 1},
                      IgnoredKey{"ShiftF1", "\x1b[1;2P", 1}, IgnoredKey{"F11", "\x1b[23~", 1},
                      IgnoredKey{"Euro", "\xe2\x82\xac", 1}, IgnoredKey{"UnknownSs3", "\x1bOz", 1}),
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

// A resize in the middle of a field: the size message while too small, and
// keys typed meanwhile do nothing (the operator cannot see what they would
// do); then the screen, the text and the cursor exactly as they were, and
// typing goes on in place and the text is saved.
TEST_F(TerminalSession, ResizeInAFieldKeepsTheEdit) {
  PtyTerminal& t = Start();
  ASSERT_TRUE(WaitForMenu());
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  for (const std::string& key : {kHome, kCtrlEnd, std::string("Abc"), kLeft, kInsert}) t.Send(key);
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.Text(8, kCategoryColumn, 11) == "Abc--------" &&
           t.CursorColumn() == kCategoryColumn + 2 &&
           t.CursorShape() == VTERM_PROP_CURSORSHAPE_BLOCK;
  })) << t.ScreenText();
  const std::string expected = t.ScreenText();

  t.Resize(20, 60);
  ASSERT_TRUE(t.WaitUntil([&] { return t.ScreenText().find("is 60 x 20.") != std::string::npos; }))
      << t.ScreenText();
  t.Send("X");
  t.Send(kF1);  // would leave the screen
  ASSERT_TRUE(t.WaitQuiet(100ms));
  t.Resize(25, 80);
  EXPECT_TRUE(t.WaitUntil([&] {
    return t.ScreenText() == expected && t.CursorRow() == 8 &&
           t.CursorColumn() == kCategoryColumn + 2 && t.CursorVisible() &&
           t.CursorShape() == VTERM_PROP_CURSORSHAPE_BLOCK;
  })) << t.ScreenText();
  t.Send("Y");
  EXPECT_TRUE(t.WaitUntil([&] {
    return t.Text(8, kCategoryColumn, 11) == "AbYc-------" &&
           t.CursorColumn() == kCategoryColumn + 3;
  })) << t.ScreenText();

  t.Send(kF1);
  ASSERT_TRUE(WaitForMenu());
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kF10, entries));
  EXPECT_EQ(entries[1], "AbYc");
}

}  // namespace
}  // namespace cnf::e2e

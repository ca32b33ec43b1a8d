#include "terminal/Renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace cnf {
namespace {

// xterm-256color as its terminfo entry has it.
TerminalCapabilities Xterm() {
  TerminalCapabilities c;
  c.term = "xterm-256color";
  c.autoMargins = c.newlineGlitch = c.backColourErase = c.moveInStandout = true;
  c.colours = 256;
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.home = "\x1b[H";
  c.hpa = "\x1b[%i%p1%dG";
  c.vpa = "\x1b[%i%p1%dd";
  c.cuf = "\x1b[%p1%dC";
  c.cub = "\x1b[%p1%dD";
  c.cuu = "\x1b[%p1%dA";
  c.cud = "\x1b[%p1%dB";
  c.cuf1 = "\x1b[C";
  c.cub1 = "\b";
  c.cuu1 = "\x1b[A";
  c.cud1 = "\n";
  c.cr = "\r";
  c.sgr0 = "\x1b(B\x1b[m";
  c.bold = "\x1b[1m";
  c.rev = "\x1b[7m";
  c.blink = "\x1b[5m";
  c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.smacs = "\x1b(0";
  c.rmacs = "\x1b(B";
  c.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.rep = "%p1%c\x1b[%p2%{1}%-%db";
  c.el = "\x1b[K";
  c.clear = "\x1b[H\x1b[2J";
  c.smam = "\x1b[?7h";
  c.rmam = "\x1b[?7l";
  c.smir = "\x1b[4h";
  c.rmir = "\x1b[4l";
  c.ich = "\x1b[%p1%d@";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?12l\x1b[?25h";
  c.bel = "\a";
  return c;
}

Surface Filled(std::uint8_t attribute) {
  Surface surface;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) surface.At(row, column) = {' ', attribute};
  }
  return surface;
}

void Write(Surface& surface, int row, int column, std::uint8_t attribute, std::string_view text) {
  for (char ch : text) surface.At(row, column++) = Cell{static_cast<std::uint8_t>(ch), attribute};
}

// A renderer that has drawn surface and cursor once.
Renderer Drawn(const TerminalCapabilities& caps, const Surface& surface, const Cursor& cursor) {
  Renderer renderer(caps, TerminalProfile(caps));
  renderer.Update(surface, cursor);
  return renderer;
}

// Small changes cost only what changed: no attribute reset at the end of an
// update, only the parts of the attributes that change, combined in one
// sequence, the cheapest cursor move, and blanks whose colour is free.
TEST(Renderer, SendsOnlyWhatChanged) {
  struct Case {
    const char* name;
    int row, column;
    std::uint8_t attribute;
    std::string text;
    Cursor cursor;
    std::string expected;
  };
  const Cursor home{10, 20};
  for (const Case& c : {
           Case{"typed at the cursor", 10, 20, 0x17, "7", {10, 21}, "7"},
           Case{"nothing", 10, 20, 0x17, " ", home, ""},
           Case{"cursor only", 2, 1, 0x17, " ", {10, 24}, "\x1b[4C"},
           Case{"a blank among blanks", 1, 1, 0x17, " ", home, "\x1b[H \x1b[10;20H"},
           Case{"next line's start", 11, 1, 0x17, "A", {11, 2}, "\r\nA"},
           Case{"foreground only", 10, 20, 0x1E, "7", {10, 21}, "\x1b[93m7"},
           Case{"both colours in one", 10, 20, 0x4E, "7", {10, 21}, "\x1b[93;41m7"},
           Case{"a blank keeps the foreground", 10, 20, 0x1E, " ", home, ""},
           Case{"blinking", 10, 20, 0x97, "7", {10, 21}, "\x1b[5m7"},
           Case{"far on the row", 10, 70, 0x17, "A", {10, 71}, "\x1b[70GA"},
           Case{"writing over is shorter than moving", 10, 21, 0x17, "B", {10, 22}, " B"},
           Case{
               "a run of one character", 10, 20, 0x17, std::string(20, '-'), {10, 40}, "-\x1b[19b"},
       }) {
    Surface before = Filled(0x17);
    Write(before, 1, 1, 0x17, "x");  // grey on blue in force
    Renderer renderer = Drawn(Xterm(), before, home);
    Surface after = before;
    Write(after, c.row, c.column, c.attribute, c.text);
    EXPECT_EQ(renderer.Update(after, c.cursor), c.expected) << c.name;
  }
}

TEST(Renderer, KeepsTheAttributesInForceAcrossUpdates) {
  Surface surface = Filled(0x17);
  Renderer renderer = Drawn(Xterm(), surface, Cursor{1, 1});
  Write(surface, 5, 5, 0x4E, "A");
  EXPECT_EQ(renderer.Update(surface, Cursor{5, 6}), "\x1b[5;5H\x1b[93;41mA");
  Write(surface, 5, 6, 0x4E, "B");
  EXPECT_EQ(renderer.Update(surface, Cursor{5, 7}), "B");
  // Bold off needs a reset, and everything still wanted after it (the
  // character set is known: sgr0's part that ends line drawing is left out).
  TerminalCapabilities eight = Xterm();
  eight.colours = 8;
  Surface plain = Filled(0x07);
  Write(plain, 3, 3, 0x0F, "X");
  Renderer renderer8 = Drawn(eight, plain, Cursor{3, 4});
  Write(plain, 3, 4, 0x07, "Y");
  EXPECT_EQ(renderer8.Update(plain, Cursor{3, 5}), "\x1b[0;37;40mY");
}

// The first screen: cleared in the background most blanks have, then only
// what differs from it.
TEST(Renderer, ClearsInTheCommonestBackgroundFirst) {
  Surface surface = Filled(0x17);
  Write(surface, 1, 1, 0x1F, "Hi");
  Renderer renderer(Xterm(), TerminalProfile(Xterm()));
  EXPECT_EQ(renderer.Update(surface, Cursor{1, 3, false}),
            "\x1b(B\x1b[0;44m\x1b[H\x1b[2J\x1b[97mHi\x1b[?25l");
  // Outside 80 x 25 the terminal keeps its own colours.
  Renderer larger(Xterm(), TerminalProfile(Xterm()));
  larger.SetTerminalSize(30, 100);
  EXPECT_TRUE(larger.Update(surface, Cursor{1, 3}).starts_with("\x1b(B\x1b[m\x1b[H\x1b[2J"));
}

// Blank ends of rows are erased where erasing shows the right colour: on a
// terminal that erases in the current background (bce) or in the default colours.
TEST(Renderer, ErasesBlankEndsOfRowsOnlyInTheirColour) {
  Surface before = Filled(0x17);
  Write(before, 6, 10, 0x17, std::string(60, 'x'));
  Surface after = Filled(0x17);
  TerminalCapabilities noBce = Xterm();
  noBce.backColourErase = false;
  Renderer bce = Drawn(Xterm(), before, Cursor{1, 1});
  Renderer plain = Drawn(noBce, before, Cursor{1, 1});
  EXPECT_EQ(bce.Update(after, Cursor{1, 1}), "\x1b[6;10H\x1b[K\x1b[H");
  const std::string written = plain.Update(after, Cursor{1, 1});
  EXPECT_EQ(written.find("\x1b[K"), std::string::npos) << written;
  EXPECT_NE(written.find(" \x1b["), std::string::npos) << written;  // a repeat of blanks
}

// Writing the bottom-right cell never scrolls a terminal with automatic margins.
TEST(Renderer, WritesTheBottomRightCellWithoutScrolling) {
  TerminalCapabilities insertOnly = Xterm();
  insertOnly.rmam.clear();
  insertOnly.smam.clear();
  TerminalCapabilities noMargins = Xterm();
  noMargins.autoMargins = false;
  TerminalCapabilities neither = insertOnly;
  neither.smir.clear();
  neither.rmir.clear();
  neither.ich.clear();
  neither.newlineGlitch = false;
  struct Case {
    const char* name;
    TerminalCapabilities caps;
    std::string expected;
  };
  for (const Case& c : {
           Case{"margins off", Xterm(), "\x1b[?7lZ\x1b[?7h"},
           Case{"insert", insertOnly, "\bZ\b\x1b[4hY\x1b[4l"},
           Case{"no automatic margins", noMargins, "Z"},
           Case{"no way: left alone", neither, ""},
       }) {
    const Cursor hidden{1, 1, false};
    Surface surface = Filled(0x17);
    Write(surface, 25, 79, 0x17, "Y");
    Renderer renderer = Drawn(c.caps, surface, hidden);  // the cursor waits after the Y
    Write(surface, 25, 80, 0x17, "Z");
    EXPECT_EQ(renderer.Update(surface, hidden), c.expected) << c.name;
  }
}

// Line drawing with the terminal's shift bytes, and back for text.
TEST(Renderer, SwitchesToLineDrawingAndBack) {
  TerminalCapabilities linux = Xterm();
  linux.utf8 = false;
  linux.smacs = "\x0e";
  linux.rmacs = "\x0f";
  linux.sgr0 = "\x1b[m\x0f";
  Surface surface = Filled(0x07);
  Renderer renderer = Drawn(linux, surface, Cursor{1, 1});
  // Capitals look the same in both sets: no shift for them.
  Write(surface, 2, 2, 0x07,
        "\xc4\xc4"
        "A"
        "\xb3");
  EXPECT_EQ(renderer.Update(surface, Cursor{1, 1}), "\n \x1b[37m\x0eqqAx\x1b[H");
  Write(surface, 2, 6, 0x07, "a");
  EXPECT_EQ(renderer.Update(surface, Cursor{1, 1}),
            "\n\x1b[6G\x0f"
            "a\x1b[H");
}

// Ctrl-L, a stop or the size message: the next update draws every cell again.
TEST(Renderer, DrawsEverythingAgainWhenTheTerminalIsUnknown) {
  Surface surface = Filled(0x17);
  Write(surface, 12, 30, 0x1F, "TEXT");
  Renderer renderer = Drawn(Xterm(), surface, Cursor{1, 1});
  EXPECT_EQ(renderer.Update(surface, Cursor{1, 1}), "");
  renderer.Invalidate();
  const std::string again = renderer.Update(surface, Cursor{1, 1});
  EXPECT_NE(again.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(again.find("TEXT"), std::string::npos);
  EXPECT_NE(again.find("\x1b[?12l\x1b[?25h"), std::string::npos);  // cursor shown again
  const std::string notice = renderer.SizeNotice(24, 80);
  EXPECT_NE(notice.find("this one is 80 x 24."), std::string::npos);
  EXPECT_TRUE(notice.ends_with("\x1b[?25l"));
  EXPECT_NE(renderer.Update(surface, Cursor{1, 1}).find("TEXT"), std::string::npos);
}

}  // namespace
}  // namespace cnf

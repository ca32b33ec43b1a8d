/*
 * Checks how TerminalProfile turns a terminal's capabilities into output choices: pens for PC
 * colour attributes, glyphs for PC character codes, and the cursor-shape sequences. It also covers
 * the padding stripper WithoutPadding and the wrapped message SizeMessage shown when the terminal
 * is too small. Each case builds its TerminalCapabilities by hand and looks at only one answer of
 * the profile.
 */
#include "terminal/TerminalProfile.h"

#include <gtest/gtest.h>

#include <string>

namespace cnf {
namespace {

TEST(WithoutPadding, DropsDelays) {
  // A "$<...>" delay is removed whatever its contents, including the "*" and "/" flags; a "$" not
  // followed by "<" is kept as text.
  EXPECT_EQ(WithoutPadding("\x1b(0$<2>"), "\x1b(0");
  EXPECT_EQ(WithoutPadding("a$<5*/>b$<1>"), "ab");
  EXPECT_EQ(WithoutPadding("plain$"), "plain$");
}

// A minimal colour terminal: only the colour count, the NO_COLOR flag and one-digit setaf and
// setab forms are set.
TerminalCapabilities Colours(int colours, bool noColour = false) {
  TerminalCapabilities caps;
  caps.colours = colours;
  caps.noColour = noColour;
  caps.setaf = "\x1b[3%p1%dm";
  caps.setab = "\x1b[4%p1%dm";
  return caps;
}

// DOS colours in ANSI order; bright as bold on 8 colours; without colour the
// light and red bands reversed and bright text bold; blink as blink.
TEST(TerminalProfile, MapsPcAttributesToPens) {
  struct Case {
    const char* name;
    TerminalCapabilities caps;
    std::uint8_t attribute;
    Pen expected;
  };
  for (const Case& c : {
           // Bits 0 to 3 are the foreground, bits 4 to 6 the background and bit 7 blink. In 0x1E
           // the foreground 14 is the bright form of DOS colour 6, which is ANSI 3 and so becomes
           // 11; the background, DOS 1, becomes ANSI 4.
           Case{"16: yellow on blue", Colours(256), 0x1E, Pen{11, 4, false, false, false}},
           Case{"16: red on cyan", Colours(16), 0x34, Pen{1, 6, false, false, false}},
           Case{"8: yellow is bold brown", Colours(8), 0x1E, Pen{3, 4, true, false, false}},
           Case{"8: blinking white on black", Colours(8), 0x87, Pen{7, 0, false, false, true}},
           Case{"none: grey band", Colours(0), 0x70, Pen{-1, -1, false, true, false}},
           Case{"none: red frame, bright", Colours(0), 0x4F, Pen{-1, -1, true, true, false}},
           Case{"none: blue screen", Colours(0), 0x17, Pen{-1, -1, false, false, false}},
           Case{"NO_COLOR", Colours(256, true), 0x1F, Pen{-1, -1, true, false, false}},
       }) {
    EXPECT_EQ(TerminalProfile(c.caps).PenFor(c.attribute), c.expected) << c.name;
  }
  TerminalCapabilities withoutSetab = Colours(8);
  withoutSetab.setab.clear();
  // Eight colours are not enough on their own: without setab the profile falls back to no colour
  // at all.
  EXPECT_EQ(TerminalProfile(withoutSetab).Colours(), ColourDepth::None);
}

TEST(TerminalProfile, ChoosesGlyphsForTheLocaleAndTheTerminal) {
  TerminalCapabilities utf8;
  TerminalCapabilities lineDrawing;  // vt220: single lines only, no double
  lineDrawing.utf8 = false;
  lineDrawing.smacs = "\x1b(0";
  lineDrawing.rmacs = "\x1b(B";
  lineDrawing.acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  TerminalCapabilities doubleLines = lineDrawing;
  doubleLines.acsc += "C\xc9";
  TerminalCapabilities blocks = lineDrawing;  // the Linux console's and screen's set
  blocks.acsc += "00hh";
  TerminalCapabilities plain;
  plain.utf8 = false;
  struct Case {
    const char* name;
    // Held by reference; the capability objects above outlive the loop.
    const TerminalCapabilities& caps;
    std::uint8_t ch;
    std::string text;
    bool lineDrawing;
  };
  for (const Case& c : {
           Case{"UTF-8 double corner", utf8, 201, "╔", false},
           Case{"UTF-8 e acute", utf8, 130, "é", false},
           Case{"UTF-8 smiley", utf8, 1, "☺", false},
           Case{"UTF-8 letter", utf8, 'A', "A", false},
           Case{"double corner as single", lineDrawing, 201, "l", true},
           Case{"double corner listed", doubleLines, 201, "\xc9", true},
           Case{"vertical line", lineDrawing, 179, "x", true},
           Case{"bottom right", lineDrawing, 217, "j", true},
           Case{"stand-in for e acute", lineDrawing, 130, "e", false},
           // The graphics sets' fillers: shade and block stay apart.
           Case{"medium shade as checkerboard", lineDrawing, 177, "a", true},
           Case{"light shade as checkerboard", lineDrawing, 176, "a", true},
           Case{"light shade as board", blocks, 176, "h", true},
           Case{"block without one", lineDrawing, 219, "#", false},
           Case{"block listed", blocks, 219, "0", true},
           Case{"no line drawing: shade", plain, 177, "#", false},
           Case{"no line drawing: corner", plain, 201, "+", false},
           Case{"no line drawing: vertical", plain, 186, "|", false},
           Case{"no line drawing: horizontal", plain, 205, "-", false},
           Case{"low glyph", plain, 1, "O", false},
           Case{"house", plain, 127, "^", false},
       }) {
    // lineDrawing tells whether the text needs the alternate character set. The fallbacks, such as
    // "#" for a block the terminal cannot draw, stay in the normal set.
    const TerminalProfile profile(c.caps);
    const Glyph& glyph = profile.GlyphFor(c.ch);
    EXPECT_EQ(glyph.Text(), c.text) << c.name;
    EXPECT_EQ(glyph.lineDrawing, c.lineDrawing) << c.name;
  }
}

TEST(TerminalProfile, ChoosesTheCursorStyle) {
  struct Case {
    std::string term, ss, se;
    CursorStyle expected;
  };
  for (const Case& c : {
           // These cases show that foot, xterm and tmux get the same three forms, linux gets its
           // own, and vt220 gets empty strings, so no shape is sent to it.
           Case{"foot", "\x1b[%p1%d q", "\x1b[2 q", {"\x1b[4 q", "\x1b[2 q", "\x1b[0 q"}},
           Case{"xterm-256color", "", "", {"\x1b[4 q", "\x1b[2 q", "\x1b[0 q"}},
           Case{"tmux-256color", "", "", {"\x1b[4 q", "\x1b[2 q", "\x1b[0 q"}},
           Case{"linux", "", "", {"\x1b[?2c", "\x1b[?6c", "\x1b[?0c"}},
           Case{"vt220", "", "", {}},
       }) {
    TerminalCapabilities caps;
    caps.term = c.term;
    caps.ss = c.ss;
    caps.se = c.se;
    const CursorStyle style = TerminalProfile(caps).Cursor();
    EXPECT_EQ(style.underline, c.expected.underline) << c.term;
    EXPECT_EQ(style.block, c.expected.block) << c.term;
    EXPECT_EQ(style.reset, c.expected.reset) << c.term;
  }
}

TEST(SizeMessage, CutsAtBlanksToTheTerminalsWidth) {
  // Lines are cut only at blanks. At 30 columns the first line stops at 29 characters, because
  // adding " of" would pass 30.
  EXPECT_EQ(SizeMessage(24, 80),
            (std::vector<std::string>{"This program needs a terminal of at least 80 x 25; this one "
                                      "is 80 x 24. Ctrl-C",
                                      "leaves without saving."}));
  EXPECT_EQ(
      SizeMessage(20, 30),
      (std::vector<std::string>{"This program needs a terminal", "of at least 80 x 25; this one",
                                "is 30 x 20. Ctrl-C leaves", "without saving."}));
  EXPECT_EQ(SizeMessage(2, 30).size(), 2u);  // never more lines than the terminal has
}

}  // namespace
}  // namespace cnf

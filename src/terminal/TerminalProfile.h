#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cnf {

// What terminfo says about the terminal, as plain values: the adapter fills it
// from the terminfo database, tests fill it from there or by hand. Strings are
// without padding and empty when the terminal lacks the capability.
struct TerminalCapabilities {
  std::string term;
  bool utf8 = true;              // the locale's character set is UTF-8
  bool noColour = false;         // NO_COLOR is set and not empty
  bool autoMargins = false;      // am
  bool newlineGlitch = false;    // xenl
  bool backColourErase = false;  // bce
  bool moveInStandout = false;   // msgr
  int colours = -1;              // colors
  std::string cup, home, hpa, vpa, cuf, cub, cuu, cud, cuf1, cub1, cuu1, cud1, cr;
  std::string sgr0, bold, rev, blink, setaf, setab;
  std::string smacs, rmacs, enacs, acsc, rep, el, clear;
  std::string smam, rmam, smir, rmir, ich, ich1;
  std::string civis, cnorm, ss, se, smcup, rmcup, bel;
};

// The terminfo name of each string capability above, for filling it.
struct StringCapability {
  const char* name;
  std::string TerminalCapabilities::*field;
};
std::span<const StringCapability> StringCapabilities();
// Terminfo padding ("$<5>") is a delay for curses to make; raw writes drop it.
std::string WithoutPadding(std::string text);

// The colours and attributes of a cell as the terminal is told them. Colour
// numbers are the terminal's (ANSI order); -1 is the terminal's default.
struct Pen {
  std::int16_t foreground = -1;
  std::int16_t background = -1;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  bool operator==(const Pen&) const = default;
};

// The bytes that show one character, and whether they are in the alternate
// (line-drawing) character set.
struct Glyph {
  std::array<char, 4> bytes{' '};
  std::uint8_t size = 1;
  bool lineDrawing = false;
  bool operator==(const Glyph&) const = default;
  std::string_view Text() const { return {bytes.data(), size}; }
  bool Blank() const { return size == 1 && bytes[0] == ' ' && !lineDrawing; }
};

struct CursorStyle {
  std::string underline, block, reset;
};

enum class ColourDepth : std::uint8_t { None, Eight, Sixteen };

// How the PC screen looks on this terminal: DOS colours in ANSI order (bright
// as bold with 8 colours; reversed bands and bold without colour), CP437
// characters as UTF-8, line drawing or ASCII stand-ins, the cursor shapes.
class TerminalProfile {
 public:
  explicit TerminalProfile(const TerminalCapabilities& caps);

  ColourDepth Colours() const { return colours_; }
  Pen PenFor(std::uint8_t attribute) const;
  const Glyph& GlyphFor(std::uint8_t ch) const { return glyphs_[ch]; }
  // Shows ch as '?' instead (a character the terminal's font cannot show in one cell).
  void ReplaceWithQuestionMark(std::uint8_t ch);
  const CursorStyle& Cursor() const { return cursor_; }

 private:
  ColourDepth colours_ = ColourDepth::None;
  std::array<Glyph, 256> glyphs_{};
  CursorStyle cursor_;
};

// The size message, cut at blanks into lines no wider than the terminal.
std::vector<std::string> SizeMessage(int rows, int columns);

}  // namespace cnf

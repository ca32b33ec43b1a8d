#include "terminal/TerminalProfile.h"

#include <algorithm>
#include <utility>

#include "console/Surface.h"
#include "terminal/TerminalFamily.h"
#include "terminal/TerminfoParameters.h"
#include "text/CodePage437.h"

namespace cnf {
namespace {

using Caps = TerminalCapabilities;

constexpr std::array<StringCapability, 39> kStringCapabilities = {{
    {"cup", &Caps::cup},     {"home", &Caps::home},   {"hpa", &Caps::hpa},
    {"vpa", &Caps::vpa},     {"cuf", &Caps::cuf},     {"cub", &Caps::cub},
    {"cuu", &Caps::cuu},     {"cud", &Caps::cud},     {"cuf1", &Caps::cuf1},
    {"cub1", &Caps::cub1},   {"cuu1", &Caps::cuu1},   {"cud1", &Caps::cud1},
    {"cr", &Caps::cr},       {"sgr0", &Caps::sgr0},   {"bold", &Caps::bold},
    {"rev", &Caps::rev},     {"blink", &Caps::blink}, {"setaf", &Caps::setaf},
    {"setab", &Caps::setab}, {"smacs", &Caps::smacs}, {"rmacs", &Caps::rmacs},
    {"enacs", &Caps::enacs}, {"acsc", &Caps::acsc},   {"rep", &Caps::rep},
    {"el", &Caps::el},       {"clear", &Caps::clear}, {"smam", &Caps::smam},
    {"rmam", &Caps::rmam},   {"smir", &Caps::smir},   {"rmir", &Caps::rmir},
    {"ich", &Caps::ich},     {"ich1", &Caps::ich1},   {"civis", &Caps::civis},
    {"cnorm", &Caps::cnorm}, {"Ss", &Caps::ss},       {"Se", &Caps::se},
    {"smcup", &Caps::smcup}, {"rmcup", &Caps::rmcup}, {"bel", &Caps::bel},
}};

// Visible ASCII for CP437 bytes 128-255 where the locale cannot show them.
constexpr std::string_view kHighStandIns =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
// Stand-ins for the PC glyphs of bytes 0-31.
constexpr std::string_view kLowStandIns = " OO*****#o#Mf**o><|!PS-|^v><L-^v";
static_assert(kHighStandIns.size() == 128 && kLowStandIns.size() == 32);

// CP437 179-218 as the terminal's line-drawing characters: the acsc code of
// each single-line shape, and of its double-line form (ncurses' own codes,
// which few terminals list; the single line stands in for it then).
struct BoxCodes {
  char single;
  char doubled;  // 0: drawn with single lines anyway
};
constexpr std::array<BoxCodes, 40> kBoxCodes = {{
    {'x', 0},   {'u', 0},   {'u', 0},   {'u', 0},   {'k', 0}, {'k', 0},   {'u', 'G'}, {'x', 'Y'},
    {'k', 'B'}, {'j', 'A'}, {'j', 0},   {'j', 0},   {'k', 0}, {'m', 0},   {'v', 0},   {'w', 0},
    {'t', 0},   {'q', 0},   {'n', 0},   {'t', 0},   {'t', 0}, {'m', 'D'}, {'l', 'C'}, {'v', 'H'},
    {'w', 'I'}, {'t', 'F'}, {'q', 'R'}, {'n', 'E'}, {'v', 0}, {'v', 0},   {'w', 0},   {'w', 0},
    {'m', 0},   {'m', 0},   {'l', 0},   {'l', 0},   {'n', 0}, {'n', 0},   {'j', 0},   {'l', 0},
}};

// The terminal's byte for an acsc code, or 0 when the terminal does not list it.
char AcsByte(std::string_view acsc, char code) {
  for (std::size_t at = 0; at + 1 < acsc.size(); at += 2) {
    if (acsc[at] == code) return acsc[at + 1];
  }
  return 0;
}

// The shades and the solid block as the line-drawing set has them, acsc codes
// in order of preference (board of squares, checkerboard, block): a shaded
// filler stays apart from a solid one where the locale has no Unicode.
constexpr std::array<std::pair<std::uint8_t, std::string_view>, 4> kShadeCodes = {{
    {176, "ha"},
    {177, "a"},
    {178, "a"},
    {219, "0"},
}};

// The terminal's byte for the shade or block ch, or 0 when it lists none.
char ShadeByte(std::string_view acsc, int ch) {
  for (const auto& [shade, codes] : kShadeCodes) {
    if (shade != ch) continue;
    for (const char code : codes) {
      if (const char byte = AcsByte(acsc, code); byte != 0) return byte;
    }
  }
  return 0;
}

// ASCII for a line shape where the terminal has no line drawing.
char AsciiLine(char code) { return code == 'x' ? '|' : code == 'q' ? '-' : '+'; }

Glyph Single(char ch, bool lineDrawing = false) {
  Glyph glyph;
  glyph.bytes[0] = ch;
  glyph.lineDrawing = lineDrawing;
  return glyph;
}

// How the cursor shape is set: the terminal's Ss/Se, else xterm's DECSCUSR or
// the Linux console's own sequence where TERM says so, else not at all.
CursorStyle CursorStyleFor(const TerminalCapabilities& caps) {
  if (!caps.ss.empty()) {
    CursorStyle style{Expand(caps.ss, {4}), Expand(caps.ss, {2}), caps.se};
    // Se usually forces a block; DECSCUSR 0 gives back the user's own choice.
    if (caps.ss.find(" q") != std::string::npos) style.reset = "\x1b[0 q";
    return style;
  }
  const TerminalFamily* family = FamilyOf(caps.term);
  switch (family != nullptr ? family->cursor : CursorShapes::kNone) {
    case CursorShapes::kDecscusr:
      return {"\x1b[4 q", "\x1b[2 q", "\x1b[0 q"};
    case CursorShapes::kLinux:
      return {"\x1b[?2c", "\x1b[?6c", "\x1b[?0c"};
    case CursorShapes::kNone:
      break;
  }
  return {};
}

// The ANSI colour number of each PC colour 0-7 (PC 1 is blue, ANSI 1 is red).
constexpr std::array<std::int16_t, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::span<const StringCapability> StringCapabilities() { return kStringCapabilities; }

std::string WithoutPadding(std::string text) {
  for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

TerminalProfile::TerminalProfile(const TerminalCapabilities& caps) : cursor_(CursorStyleFor(caps)) {
  if (!caps.noColour && caps.colours >= 8 && !caps.setaf.empty() && !caps.setab.empty()) {
    colours_ = caps.colours >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
  }
  const bool lineDrawing = !caps.smacs.empty() && !caps.rmacs.empty();
  for (int ch = 0; ch < 256; ++ch) {
    Glyph& glyph = glyphs_[static_cast<std::size_t>(ch)];
    if (caps.utf8) {
      glyph = Glyph{};
      glyph.size = 0;
      std::string text;
      AppendUtf8(text, Cp437ToUnicode(static_cast<unsigned char>(ch)));
      for (char byte : text) glyph.bytes[glyph.size++] = byte;
    } else if (ch >= 179 && ch <= 218) {
      const BoxCodes codes = kBoxCodes[static_cast<std::size_t>(ch - 179)];
      const char doubled = codes.doubled != 0 ? AcsByte(caps.acsc, codes.doubled) : 0;
      const char single = AcsByte(caps.acsc, codes.single);
      if (lineDrawing && (doubled != 0 || single != 0)) {
        glyph = Single(doubled != 0 ? doubled : single, true);
      } else {
        glyph = Single(AsciiLine(codes.single));
      }
    } else if (const char shade = ShadeByte(caps.acsc, ch); lineDrawing && shade != 0) {
      glyph = Single(shade, true);
    } else if (ch >= 128) {
      glyph = Single(kHighStandIns[static_cast<std::size_t>(ch - 128)]);
    } else if (ch < 32) {
      glyph = Single(kLowStandIns[static_cast<std::size_t>(ch)]);
    } else {
      glyph = Single(ch == 127 ? '^' : static_cast<char>(ch));
    }
  }
}

void TerminalProfile::ReplaceWithQuestionMark(std::uint8_t ch) { glyphs_[ch] = Single('?'); }

Pen TerminalProfile::PenFor(std::uint8_t attribute) const {
  const int foreground = attribute & 15;
  const int background = (attribute >> 4) & 7;
  Pen pen;
  pen.blink = (attribute & 0x80) != 0;
  if (colours_ == ColourDepth::None) {
    // Light and red backgrounds mark title bands and prompt frames: show them reversed.
    pen.reverse = background == 7 || background == 4;
    pen.bold = foreground >= 8;
    return pen;
  }
  pen.foreground = kAnsiColour[static_cast<std::size_t>(foreground & 7)];
  if (foreground >= 8) {
    if (colours_ == ColourDepth::Sixteen) {
      pen.foreground = static_cast<std::int16_t>(pen.foreground + 8);
    } else {
      pen.bold = true;
    }
  }
  pen.background = kAnsiColour[static_cast<std::size_t>(background)];
  return pen;
}

std::vector<std::string> SizeMessage(int rows, int columns) {
  const std::string text = "This program needs a terminal of at least " + std::to_string(kColumns) +
                           " x " + std::to_string(kRows) + "; this one is " +
                           std::to_string(columns) + " x " + std::to_string(rows) +
                           ". Ctrl-C leaves without saving.";
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size() && static_cast<int>(lines.size()) < std::max(rows, 1)) {
    std::size_t end = std::min(start + width, text.size());
    if (end < text.size()) {
      const std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    lines.push_back(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  return lines;
}

}  // namespace cnf

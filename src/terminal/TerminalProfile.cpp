#include "terminal/TerminalProfile.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "console/Surface.h"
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

// The evaluation stack of the %-language: numbers only (no capability we use passes text).
class Stack {
 public:
  void Push(int value) { values_.push_back(value); }
  int Pop() {
    if (values_.empty()) return 0;
    const int value = values_.back();
    values_.pop_back();
    return value;
  }

 private:
  std::vector<int> values_;
};

// From just after a %? branch's %t or %e, the position after the matching %e
// (when stopAtElse) or %; at the same depth.
std::size_t SkipBranch(std::string_view text, std::size_t at, bool stopAtElse) {
  int depth = 0;
  while (at + 1 < text.size()) {
    if (text[at] != '%') {
      ++at;
      continue;
    }
    const char op = text[at + 1];
    at += 2;
    if (op == '?') {
      ++depth;
    } else if (op == ';') {
      if (depth == 0) return at;
      --depth;
    } else if (op == 'e' && depth == 0 && stopAtElse) {
      return at;
    }
  }
  return text.size();
}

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

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](std::string_view prefix) { return text.starts_with(prefix); });
}

// How the cursor shape is set: the terminal's Ss/Se, else xterm's DECSCUSR or
// the Linux console's own sequence where TERM says so, else not at all.
CursorStyle CursorStyleFor(const TerminalCapabilities& caps) {
  const std::string_view term = caps.term;
  if (!caps.ss.empty()) {
    CursorStyle style{Expand(caps.ss, {4}), Expand(caps.ss, {2}), caps.se};
    // Se usually forces a block; DECSCUSR 0 gives back the user's own choice.
    if (caps.ss.find(" q") != std::string::npos) style.reset = "\x1b[0 q";
    return style;
  }
  if (StartsWithAny(term, {"xterm", "rxvt", "screen", "tmux", "vte", "gnome", "konsole",
                           "alacritty", "kitty", "foot", "st-", "wezterm"})) {
    return {"\x1b[4 q", "\x1b[2 q", "\x1b[0 q"};
  }
  if (term == "linux" || term.starts_with("linux-")) return {"\x1b[?2c", "\x1b[?6c", "\x1b[?0c"};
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

std::string Expand(std::string_view text, std::initializer_list<int> parameters) {
  std::array<int, 9> p{};
  std::copy_n(parameters.begin(), std::min<std::size_t>(parameters.size(), 9), p.begin());
  std::array<int, 26> dynamic{};
  std::array<int, 26> fixed{};
  Stack stack;
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] != '%' || at + 1 >= text.size()) {
      out += text[at++];
      continue;
    }
    const std::size_t start = at++;
    char op = text[at++];
    // printf-style: %[[:]flags][width[.precision]][doxX]
    if (op == ':' || op == '#' || op == ' ' || op == '.' || (op >= '0' && op <= '9')) {
      std::string format = "%";
      at = start + 1;
      if (text[at] == ':') ++at;
      while (at < text.size() &&
             std::string_view("-+# .0123456789").find(text[at]) != std::string_view::npos) {
        format += text[at++];
      }
      if (at >= text.size()) break;
      op = text[at++];
      if (op != 'd' && op != 'o' && op != 'x' && op != 'X') continue;
      format += op;
      char number[64];
      std::snprintf(number, sizeof number, format.c_str(), stack.Pop());
      out += number;
      continue;
    }
    switch (op) {
      case '%':
        out += '%';
        break;
      case 'c': {
        const int ch = stack.Pop();
        out += static_cast<char>(ch == 0 ? 0x80 : ch);
        break;
      }
      case 'd':
      case 's':
        out += std::to_string(stack.Pop());
        break;
      case 'o':
      case 'x':
      case 'X': {
        char number[32];
        const char format[] = {'%', op, '\0'};
        std::snprintf(number, sizeof number, format, stack.Pop());
        out += number;
        break;
      }
      case 'p':
        if (at < text.size() && text[at] >= '1' && text[at] <= '9') {
          stack.Push(p[static_cast<std::size_t>(text[at] - '1')]);
        }
        ++at;
        break;
      case 'P':
      case 'g':
        if (at < text.size()) {
          const char name = text[at++];
          int* slot = name >= 'a' && name <= 'z'   ? &dynamic[static_cast<std::size_t>(name - 'a')]
                      : name >= 'A' && name <= 'Z' ? &fixed[static_cast<std::size_t>(name - 'A')]
                                                   : nullptr;
          if (slot != nullptr && op == 'P') *slot = stack.Pop();
          if (slot != nullptr && op == 'g') stack.Push(*slot);
        }
        break;
      case '\'':
        if (at < text.size()) stack.Push(static_cast<unsigned char>(text[at]));
        at += 2;  // the character and the closing quote
        break;
      case '{': {
        int value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
          value = value * 10 + (text[at++] - '0');
        }
        if (at < text.size()) ++at;  // '}'
        stack.Push(value);
        break;
      }
      case 'l':
        stack.Pop();
        stack.Push(0);
        break;
      case 'i':
        ++p[0];
        ++p[1];
        break;
      case '!':
        stack.Push(!stack.Pop());
        break;
      case '~':
        stack.Push(~stack.Pop());
        break;
      case '?':
      case ';':
        break;
      case 't':
        if (stack.Pop() == 0) at = SkipBranch(text, at, true);
        break;
      case 'e':
        at = SkipBranch(text, at, false);
        break;
      default: {
        const int b = stack.Pop();
        const int a = stack.Pop();
        switch (op) {
          case '+':
            stack.Push(a + b);
            break;
          case '-':
            stack.Push(a - b);
            break;
          case '*':
            stack.Push(a * b);
            break;
          case '/':
            stack.Push(b != 0 ? a / b : 0);
            break;
          case 'm':
            stack.Push(b != 0 ? a % b : 0);
            break;
          case '&':
            stack.Push(a & b);
            break;
          case '|':
            stack.Push(a | b);
            break;
          case '^':
            stack.Push(a ^ b);
            break;
          case '=':
            stack.Push(a == b);
            break;
          case '>':
            stack.Push(a > b);
            break;
          case '<':
            stack.Push(a < b);
            break;
          case 'A':
            stack.Push(a != 0 && b != 0);
            break;
          case 'O':
            stack.Push(a != 0 || b != 0);
            break;
          default:
            break;
        }
      }
    }
  }
  return out;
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

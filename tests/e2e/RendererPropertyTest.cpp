// Random screens through the renderer into a terminal emulator (libvterm):
// after every update the emulator shows exactly the surface and the cursor.
#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "e2e/RendererCapabilities.h"
#include "terminal/Renderer.h"
#include "text/CodePage437.h"

namespace cnf::e2e {
namespace {

struct EmulatorProps {
  bool cursorVisible = true;
  int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;
};

int OnSetTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto& props = *static_cast<EmulatorProps*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) props.cursorVisible = value->boolean != 0;
  if (prop == VTERM_PROP_CURSORSHAPE) props.cursorShape = value->number;
  return 1;
}

const VTermScreenCallbacks kCallbacks = {nullptr, nullptr, nullptr, OnSetTermProp,
                                         nullptr, nullptr, nullptr, nullptr};

// An 80 x 25 emulator.
class Emulator {
 public:
  explicit Emulator(bool utf8) : vterm_(vterm_new(kRows, kColumns)) {
    vterm_set_utf8(vterm_, utf8 ? 1 : 0);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_set_callbacks(screen_, &kCallbacks, &props_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vterm_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Write(const std::string& bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }
  VTermScreenCell At(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell;
  }
  VTermPos CursorPosition() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position;
  }
  const EmulatorProps& Props() const { return props_; }

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
  EmulatorProps props_;
};

int PaletteIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

// The character a terminal shows for a glyph: line drawing through the DEC
// special graphics set, else the glyph's own (UTF-8 or one byte).
char32_t Shows(const Glyph& glyph) {
  if (glyph.lineDrawing) {
    switch (glyph.bytes[0]) {
      case 'a':
        return U'▒';
      case 'j':
        return U'┘';
      case 'k':
        return U'┐';
      case 'l':
        return U'┌';
      case 'm':
        return U'└';
      case 'n':
        return U'┼';
      case 'q':
        return U'─';
      case 't':
        return U'├';
      case 'u':
        return U'┤';
      case 'v':
        return U'┴';
      case 'w':
        return U'┬';
      case 'x':
        return U'│';
      default:
        return U'?';
    }
  }
  const auto* b = reinterpret_cast<const unsigned char*>(glyph.bytes.data());
  switch (glyph.size) {
    case 1:
      return b[0];
    case 2:
      return char32_t((b[0] & 0x1F) << 6 | (b[1] & 0x3F));
    case 3:
      return char32_t((b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F));
    default:
      return U'?';
  }
}

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == 0x1b) {
      out += "\\E";
    } else if (b < 0x20 || b == 0x7f) {
      out += "^" + std::string(1, static_cast<char>(b ^ 0x40));
    } else {
      out += ch;
    }
  }
  return out;
}

struct Terminal {
  const char* name;
  std::string term;
  bool utf8;
  bool noColour;
};

void PrintTo(const Terminal& t, std::ostream* os) { *os << t.name; }

class RendererOnEmulator : public ::testing::TestWithParam<Terminal> {
 protected:
  // What differs between the emulator and the surface, or empty.
  // (Where the terminal cannot shape the cursor, a block cursor brings the
  // insert mark into the bottom row.)
  std::string Difference(const Emulator& emulator, const TerminalCapabilities& caps,
                         const TerminalProfile& profile, const Surface& surface,
                         const Cursor& cursor, bool insertMark) const {
    std::ostringstream out;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const Cell cell = surface.At(row + 1, column + 1);
        const int markAt = column + 1 - Renderer::kInsertMarkColumn;
        const bool marked = insertMark && row + 1 == kRows && markAt >= 0 &&
                            markAt < static_cast<int>(Renderer::kInsertMark.size());
        const Glyph& glyph = profile.GlyphFor(
            marked
                ? static_cast<std::uint8_t>(Renderer::kInsertMark[static_cast<std::size_t>(markAt)])
                : cell.ch);
        Pen pen = profile.PenFor(cell.attr);
        pen.bold = pen.bold && !caps.bold.empty();
        pen.reverse = pen.reverse && !caps.rev.empty();
        pen.blink = pen.blink && !caps.blink.empty();
        const VTermScreenCell shown = emulator.At(row, column);
        const char32_t ch = shown.chars[0] == 0 ? U' ' : static_cast<char32_t>(shown.chars[0]);
        // A blank that is not reversed shows no foreground.
        const bool foregroundShows = !glyph.Blank() || pen.reverse;
        const bool same = ch == Shows(glyph) && PaletteIndex(shown.bg, false) == pen.background &&
                          (shown.attrs.reverse != 0) == pen.reverse &&
                          (shown.attrs.blink != 0) == pen.blink &&
                          (!foregroundShows || (PaletteIndex(shown.fg, true) == pen.foreground &&
                                                (shown.attrs.bold != 0) == pen.bold));
        if (!same) {
          std::string text;
          AppendUtf8(text, ch);
          out << "cell " << row + 1 << "," << column + 1 << ": shows '" << text << "' fg "
              << PaletteIndex(shown.fg, true) << " bg " << PaletteIndex(shown.bg, false) << " bold "
              << shown.attrs.bold << " reverse " << shown.attrs.reverse << "; wanted byte "
              << int(cell.ch) << " attribute " << int(cell.attr) << "\n";
          return out.str();
        }
      }
    }
    const bool visible = cursor.visible;
    if (emulator.Props().cursorVisible != visible) out << "cursor visibility\n";
    if (visible) {
      const VTermPos at = emulator.CursorPosition();
      if (at.row != cursor.row - 1 || at.col != std::min(cursor.column, kColumns) - 1) {
        out << "cursor at " << at.row + 1 << "," << at.col + 1 << ", wanted " << cursor.row << ","
            << cursor.column << "\n";
      }
      const bool decscusr = profile.Cursor().block.ends_with(" q");
      const int shape = cursor.shape == CursorShape::Block ? VTERM_PROP_CURSORSHAPE_BLOCK
                                                           : VTERM_PROP_CURSORSHAPE_UNDERLINE;
      if (decscusr && emulator.Props().cursorShape != shape) out << "cursor shape\n";
    }
    return out.str();
  }
};

// Characters that make runs, frames, stand-ins and blanks likely.
std::uint8_t RandomCharacter(std::mt19937& random) {
  static constexpr std::uint8_t kCommon[] = {' ', ' ', ' ', '-', '_', 'A', 'q', 'x', 'Z', 186,
                                             187, 188, 200, 201, 205, 196, 179, 130, 0};
  switch (random() % 4) {
    case 0:
      return static_cast<std::uint8_t>(random() % 256);
    case 1:
      return static_cast<std::uint8_t>('a' + random() % 26);
    default:
      return kCommon[random() % std::size(kCommon)];
  }
}

std::uint8_t RandomAttribute(std::mt19937& random) {
  static constexpr std::uint8_t kCommon[] = {0x1F, 0x1F, 0x17, 0x07, 0x0F, 0x70, 0x79,
                                             0x4F, 0x0E, 0x8F, 0x1E, 0x0C, 0x40, 0xF4};
  return random() % 6 == 0 ? static_cast<std::uint8_t>(random() % 256)
                           : kCommon[random() % std::size(kCommon)];
}

// A change such as a screen makes: a filled box, a line of text, a cell, or a new screen.
void Change(Surface& surface, std::mt19937& random) {
  const int row = 1 + static_cast<int>(random() % kRows);
  const int column = 1 + static_cast<int>(random() % kColumns);
  switch (random() % 8) {
    case 0:
    case 1: {
      const int lastRow = std::min(kRows, row + static_cast<int>(random() % 6));
      const int lastColumn = std::min(kColumns, column + static_cast<int>(random() % 40));
      const Cell fill{RandomCharacter(random), RandomAttribute(random)};
      for (int r = row; r <= lastRow; ++r) {
        for (int c = column; c <= lastColumn; ++c) surface.At(r, c) = fill;
      }
      break;
    }
    case 2:
    case 3:
    case 4: {
      const std::uint8_t attribute = RandomAttribute(random);
      const int length = 1 + static_cast<int>(random() % 30);
      int index = (row - 1) * kColumns + column - 1;
      // Now and then up to the bottom-right cell.
      if (random() % 4 == 0) index = std::max(0, kRows * kColumns - length);
      for (int i = 0; i < length && index < kRows * kColumns; ++i, ++index) {
        surface.At(index / kColumns + 1, index % kColumns + 1) =
            Cell{RandomCharacter(random), attribute};
      }
      break;
    }
    case 5:
    case 6:
      surface.At(row, column) = Cell{RandomCharacter(random), RandomAttribute(random)};
      break;
    default: {
      const Cell blank{' ', RandomAttribute(random)};
      for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
          surface.At(r, c) = random() % 5 == 0 ? Cell{RandomCharacter(random), blank.attr} : blank;
        }
      }
    }
  }
}

TEST_P(RendererOnEmulator, ShowsEverySurfaceExactly) {
  const Terminal& terminal = GetParam();
  const auto caps = ReadCapabilities(terminal.term, terminal.utf8, terminal.noColour);
  if (!caps) GTEST_SKIP() << "no terminfo entry for " << terminal.term;
  const TerminalProfile profile(*caps);
  Renderer renderer(*caps, profile);
  Emulator emulator(terminal.utf8);
  emulator.Write(renderer.Start());

  std::mt19937 random(20261212);
  Surface surface;
  Cursor cursor;
  for (int update = 0; update < 500; ++update) {
    const int changes = static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) Change(surface, random);
    if (random() % 3 == 0) {
      cursor.row = 1 + static_cast<int>(random() % kRows);
      cursor.column = 1 + static_cast<int>(random() % (kColumns + 1));
      cursor.visible = random() % 5 != 0;
      cursor.shape = random() % 2 == 0 ? CursorShape::Block : CursorShape::Underline;
    }
    if (random() % 50 == 0) renderer.Invalidate();  // Ctrl-L, continued after a stop
    if (random() % 80 == 0) emulator.Write(renderer.SizeNotice(20, 60));
    const std::string bytes = renderer.Update(surface, cursor);
    emulator.Write(bytes);
    const bool insertMark =
        cursor.visible && cursor.shape == CursorShape::Block && profile.Cursor().block.empty();
    const std::string difference =
        Difference(emulator, *caps, profile, surface, cursor, insertMark);
    ASSERT_EQ(difference, "") << "update " << update << ", bytes: " << Escaped(bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, RendererOnEmulator,
                         ::testing::Values(Terminal{"Xterm", "xterm-256color", true, false},
                                           Terminal{"XtermC", "xterm-256color", false, false},
                                           Terminal{"XtermNoColour", "xterm-256color", true, true},
                                           Terminal{"Vt220C", "vt220", false, false},
                                           Terminal{"Vt220Utf8", "vt220", true, false},
                                           Terminal{"Linux", "linux", true, false},
                                           Terminal{"Screen", "screen", true, false},
                                           Terminal{"Tmux", "tmux-256color", true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace cnf::e2e

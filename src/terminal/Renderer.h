#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "terminal/TerminalProfile.h"

namespace cnf {

// Computes the bytes that bring a terminal from what it shows now to a new
// surface and cursor, from the terminal's capabilities alone: only changed
// cells, the cheapest cursor moves, only the attribute parts that change (the
// terminal's attribute state is kept from one update to the next).
class Renderer {
 public:
  Renderer(TerminalCapabilities caps, TerminalProfile profile);

  // The screen is drawn at the top left of a terminal this large; the
  // background colour is erased with only where that covers just 80 x 25 cells.
  void SetTerminalSize(int rows, int columns);
  // What the terminal shows is unknown (start, continue after a stop, Ctrl-L,
  // resize): the next update clears it and draws every cell.
  void Invalidate();
  std::string Update(const Surface& surface, const Cursor& cursor);
  // Where the terminal cannot shape the cursor, insert mode (a visible block
  // cursor) shows as this mark in the bottom row, over the surface's cells
  // there; the surface itself keeps them.
  static constexpr std::string_view kInsertMark = "INSERT";
  static constexpr int kInsertMarkColumn = 38;
  // The size message on a terminal too small for the screen, cursor hidden;
  // the next update draws everything again.
  std::string SizeNotice(int rows, int columns);

  // Taking the terminal over (alternate screen, line drawing enabled) and
  // giving it back (attributes, cursor shape and visibility, normal screen).
  std::string Start() const;
  std::string Finish() const;
  std::string Bell() const;

 private:
  struct Shown {
    Glyph glyph;
    Pen pen;
  };
  static std::size_t Index(int row, int column) {
    return static_cast<std::size_t>(row * kColumns + column);
  }
  bool ShowsInsertMark(const Cursor& cursor) const;
  bool Settled(int row, int column) const;
  bool Fits(const Shown& want, const Pen& pen, bool lineDrawing) const;
  Pen PenFor(int row, int column) const;
  void SetPen(Pen target, bool foregroundFree);
  void SetLineDrawing(const Glyph& glyph);
  void MoveTo(int row, int column);
  std::optional<std::string> Vertical(int from, int to) const;
  std::optional<std::string> Horizontal(int row, int from, int to, bool writeThrough) const;
  void ClearScreen(std::int16_t background);
  std::string Draw(const Cursor& cursor);
  bool EraseTail(int row, int column);
  int Put(int row, int column);
  void PutCorner();
  void Emit(int row, int column, const Glyph& glyph);

  TerminalCapabilities caps_;
  TerminalProfile profile_;
  std::string out_;
  std::array<Shown, kRows * kColumns> shown_{};
  std::array<Shown, kRows * kColumns> want_{};
  bool contentsKnown_ = false;
  Pen pen_;
  bool penKnown_ = false;
  bool lineDrawing_ = false;
  bool lineDrawingKnown_ = false;
  int row_ = 0;
  int column_ = 0;
  bool cursorKnown_ = false;
  bool wrapPending_ = false;  // written up to the margin: only CR or cup move from here
  int visible_ = -1;          // -1: unknown
  int shape_ = -1;            // the CursorShape last sent; -1 unknown
  bool exactSize_ = true;
  int rows_ = kRows;  // of the terminal, for leaving the cursor on its last row
};

}  // namespace cnf

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/Key.h"
#include "console/Palette.h"
#include "console/Surface.h"

namespace cnf {

enum class CursorShape : std::uint8_t { Underline, Block };

struct Cursor {
  int row = 1;
  int column = 1;
  bool visible = true;
  CursorShape shape = CursorShape::Underline;
  bool operator==(const Cursor&) const = default;
};

// Cells where a left click stands for a key: row, columns first to last.
struct ClickTarget {
  int row = 0;
  int first = 0;
  int last = 0;
  // The key the click stands for; empty: the click itself, for a reader that
  // acts on where it fell (the field being edited).
  Key key;
  bool Holds(int atRow, int column) const {
    return atRow == row && column >= first && column <= last;
  }
};

// The target covering text drawn from (row, column).
ClickTarget TextTarget(int row, int column, std::string_view text, Key key);

// The one interface to the text console. The drawing operations work on the
// surface held here and are the same for every backend; a backend only says
// how keys arrive, how the surface reaches the eye and how sounds are made.
class Console {
 public:
  virtual ~Console() = default;
  Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The colour by role (console/Palette.h); a blinking colour keeps its blink.
  void SetColour(Colour colour);
  void SetColour(Colour colour, int border);
  std::uint8_t CurrentAttribute() const { return attribute_; }
  int Border() const { return border_; }

  // Every cell becomes a blank in the current colour; the cursor goes to (1, 1).
  void Clear();
  void MoveCursor(int row, int column);
  void MoveCursor(int row, int column, bool visible);
  void ShowCursor() { cursor_.visible = true; }
  void HideCursor() { cursor_.visible = false; }
  CursorShape GetCursorShape() const { return cursor_.shape; }
  void SetCursorShape(CursorShape shape) { cursor_.shape = shape; }

  // Writes text at the cursor in the current colour and leaves the cursor
  // just after it, wrapping at column 80; the screen never scrolls.
  void Print(std::string_view text);
  // Stores text with the attribute into consecutive cells from (row, column)
  // in reading order; the cursor does not move, nothing scrolls.
  void WriteCells(int row, int column, std::uint8_t attribute, std::string_view text);

  // The keyboard's insert state: off when the console starts.
  bool InsertState() const { return insert_; }
  void ToggleInsert() { insert_ = !insert_; }

  // Waits for the next key and returns it. The screen is brought
  // up to date first. A left click (the press) on one of targets comes as
  // that target's key; every other mouse report (elsewhere, another button,
  // the wheel, a release) is dropped here, so no reader takes a click for a
  // key it does not offer.
  Key ReadKey(std::span<const ClickTarget> targets = {});
  // Returns the next key if one is waiting, else no key (Key{}); mouse
  // reports are dropped.
  Key PollKey();
  // Brings the screen up to date now: before a step that does not wait for a
  // key (a save, a deletion, printing, starting another program).
  virtual void Present() = 0;

  // Targets that come with something drawn rather than with a question (the
  // footer's keys); kept until the screen is cleared.
  void AddScreenTargets(std::span<const ClickTarget> targets);
  // A question's targets, then the screen's.
  std::vector<ClickTarget> WithScreenTargets(std::span<const ClickTarget> targets) const;
  // Refused keys read in one burst ring the bell once.
  virtual void Bell() = 0;
  virtual void Tone(int hertz, int ticks) = 0;

  const Surface& Screen() const { return surface_; }
  const Cursor& CursorState() const { return cursor_; }

 protected:
  // The backend's keys, mouse reports included: waiting for one, or no key
  // when none is waiting.
  virtual Key ReadInput() = 0;
  virtual Key PollInput() = 0;

  Surface surface_;
  Cursor cursor_;

 private:
  std::vector<ClickTarget> screenTargets_;
  std::uint8_t attribute_ = 0x07;
  int border_ = 0;
  bool insert_ = false;
};

}  // namespace cnf

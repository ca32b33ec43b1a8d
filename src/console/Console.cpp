/*
 * Draws on the in-memory surface and reads keys through the backend: Clear and Print use the
 * colour and cursor set here, while WriteCells bypasses both. ReadKey and PollKey filter out the
 * backend's mouse reports. Screen targets collected by AddScreenTargets last until Clear, so a
 * caller passes WithScreenTargets' result to ReadKey to let footer clicks count.
 */
#include "console/Console.h"

#include <utility>

namespace cnf {

void Console::SetColour(Colour colour) { attribute_ = colour.Attribute(); }

void Console::SetColour(Colour colour, int border) {
  SetColour(colour);
  border_ = border;
}

void Console::Clear() {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      surface_.At(row, column) = Cell{' ', attribute_};
    }
  }
  cursor_.row = 1;
  cursor_.column = 1;
  screenTargets_.clear();
}

void Console::MoveCursor(int row, int column) {
  cursor_.row = row;
  cursor_.column = column;
}

void Console::MoveCursor(int row, int column, bool visible) {
  MoveCursor(row, column);
  cursor_.visible = visible;
}

void Console::Print(std::string_view text) {
  for (char ch : text) {
    // A cursor off the screen drops the rest of the text; past the last column it wraps to the
    // next row, except on the last row, where the rest is dropped.
    if (cursor_.row < 1 || cursor_.row > kRows || cursor_.column < 1) return;
    if (cursor_.column > kColumns) {
      if (cursor_.row == kRows) return;
      ++cursor_.row;
      cursor_.column = 1;
    }
    surface_.At(cursor_.row, cursor_.column) = Cell{static_cast<std::uint8_t>(ch), attribute_};
    ++cursor_.column;
  }
}

void Console::WriteCells(int row, int column, std::uint8_t attribute, std::string_view text) {
  if (row < 1 || column < 1) return;
  // A reading-order cell index, so a write past column 80 carries on at the next row: (2, 1) is
  // index 80.
  int index = (row - 1) * kColumns + (column - 1);
  for (char ch : text) {
    if (index >= kRows * kColumns) return;
    surface_.At(index / kColumns + 1, index % kColumns + 1) =
        Cell{static_cast<std::uint8_t>(ch), attribute};
    ++index;
  }
}

ClickTarget TextTarget(int row, int column, std::string_view text, Key key) {
  // The last column is inclusive; empty text gives last = column - 1, a target no click can hit.
  return {row, column, column + static_cast<int>(text.size()) - 1, std::move(key)};
}

Key Console::ReadKey(std::span<const ClickTarget> targets) {
  for (;;) {
    Key key = ReadInput();
    if (!key.IsMouse()) return key;
    const MouseEvent& click = key.Event();
    if (!click.LeftPress()) continue;
    for (const ClickTarget& target : targets) {
      // The first target that holds the click wins.
      if (target.Holds(click.row, click.column)) return target.key.Empty() ? key : target.key;
    }
  }
}

Key Console::PollKey() {
  for (;;) {
    Key key = PollInput();
    if (!key.IsMouse()) return key;
  }
}

void Console::AddScreenTargets(std::span<const ClickTarget> targets) {
  screenTargets_.insert(screenTargets_.end(), targets.begin(), targets.end());
}

std::vector<ClickTarget> Console::WithScreenTargets(std::span<const ClickTarget> targets) const {
  std::vector<ClickTarget> all(targets.begin(), targets.end());
  all.insert(all.end(), screenTargets_.begin(), screenTargets_.end());
  return all;
}

}  // namespace cnf

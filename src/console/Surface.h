#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace cnf {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// One screen cell: a code page 437 character and a PC attribute byte
// (background * 16 + foreground, plus 128 for blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// The 80 x 25 text screen as a plain value. Rows and columns are 1-based.
class Surface {
 public:
  Cell& At(int row, int column) { return cells_[Index(row, column)]; }
  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }

  // The 80 characters of a row, as CP437 bytes.
  std::string RowText(int row) const;
  // The 80 attribute bytes of a row.
  std::string RowAttributes(int row) const;
  // All 25 rows, each ended by '\n'; handy in test failure output.
  std::string Dump() const;

  bool operator==(const Surface&) const = default;

 private:
  static std::size_t Index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }
  std::array<Cell, kRows * kColumns> cells_{};
};

}  // namespace cnf

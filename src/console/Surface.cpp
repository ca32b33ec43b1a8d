/*
 * Flattens the surface's cells into strings for comparison: a row's characters, a row's attribute
 * bytes, and the whole screen as rows each ended by a newline.
 */
#include "console/Surface.h"

namespace cnf {

std::string Surface::RowText(int row) const {
  std::string text(kColumns, ' ');
  for (int column = 1; column <= kColumns; ++column) {
    text[column - 1] = static_cast<char>(At(row, column).ch);
  }
  return text;
}

std::string Surface::RowAttributes(int row) const {
  std::string attributes(kColumns, '\0');
  for (int column = 1; column <= kColumns; ++column) {
    attributes[column - 1] = static_cast<char>(At(row, column).attr);
  }
  return attributes;
}

std::string Surface::Dump() const {
  std::string dump;
  // Each row takes kColumns characters plus its newline.
  dump.reserve(kRows * (kColumns + 1));
  for (int row = 1; row <= kRows; ++row) {
    dump += RowText(row);
    dump += '\n';
  }
  return dump;
}

}  // namespace cnf

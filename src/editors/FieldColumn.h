#pragma once

#include <span>
#include <string_view>

#include "console/Palette.h"
#include "editors/Program.h"

namespace cnf {

// A column of one-line fields, one per settings entry, one row apart; each
// field is as wide as its setting.
struct FieldColumn {
  int firstEntry;
  int count;
  int firstRow;
  int column;
  Colour colour;  // of the open field
};

// Cuts each entry to the field width (the cut stands even if nothing is then
// edited) and shows it without trailing blanks, in the value colour, over the field.
void ShowColumnValues(Program& program, const FieldColumn& fields);

// Edits the fields one after another; each text is stored in its entry by
// its setting's rules as soon as its field is left, whatever key left it. Up
// goes back one field (on the first it buzzes and stays), F1 and F10 leave at
// once. True when the last field was left by any other key: a completed pass.
bool EditFieldColumn(Program& program, const FieldColumn& fields);

// A screen of one column of fields: a framed title, and a frame holding one
// label per field, row by row from the column's first row.
struct ColumnScreen {
  struct Frame {
    int top, left, bottom, right;
  };
  Frame titleFrame;
  int titleColumn;  // the title stands on row 3
  std::string_view title;
  Frame labelFrame;
  int labelColumn;
  Colour labelColour;
  std::span<const std::string_view> labels;
  FieldColumn fields;
};

// Draws the screen and edits its column; a completed pass leaves every entry as
// its rules make it after a pass (letters in upper case, blank-padded to the width).
void RunColumnScreen(Program& program, const ColumnScreen& screen);

}  // namespace cnf

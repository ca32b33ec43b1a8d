#pragma once

#include "console/Palette.h"
#include "editors/Program.h"

namespace cnf {

// A column of one-line fields, one per settings entry, one row apart.
struct FieldColumn {
  int firstEntry;
  int count;
  int firstRow;
  int column;
  int width;
  Colour colour;            // of the open field
  bool trimTrailingBlanks;  // store each edited text without its trailing blanks
};

// Cuts each entry to the field width (the cut stands even if nothing is then
// edited) and shows it without trailing blanks, in the value colour, over the field.
void ShowColumnValues(Program& program, const FieldColumn& fields);

// Edits the fields one after another; each text is stored in its entry as soon
// as its field is left, whatever key left it. Up goes back one field (on the
// first it buzzes and stays), F1 and F10 leave at once. True when the last
// field was left by any other key: a completed pass.
bool EditFieldColumn(Program& program, const FieldColumn& fields);

}  // namespace cnf

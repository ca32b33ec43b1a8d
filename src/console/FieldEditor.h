#pragma once

#include <string>

#include "console/Console.h"
#include "console/Palette.h"
#include "text/CharacterClass.h"

namespace cnf {

// A one-line field: where it stands, how many cells it has, what may be typed.
struct Field {
  int row = 1;
  int column = 1;
  int width = 0;
  int characters = kAllClasses;  // the CharacterClass set that may be typed
  bool fillRequired = false;     // the field is left only once every cell is filled
  Colour colour{};               // of the text and of the fill beyond it
};

// Edits text in the field. On return text holds the edited text (cut to the
// width) whatever key ended the field. Returns that key: Enter, Esc, any
// extended key the field has no use for (F1, F10, Up, PgDn ...), or the one a
// WordStar key stands for (Ctrl-E Up, Ctrl-X Down, Ctrl-R PgUp, Ctrl-C PgDn);
// no key for a field of no cells.
Key EditField(Console& console, const Field& field, std::string& text);

// Word stops: a word start is a non-blank preceded by a blank.
int PreviousWordStart(const std::string& buffer, int index);
int NextWordStart(const std::string& buffer, int length, int index);

}  // namespace cnf

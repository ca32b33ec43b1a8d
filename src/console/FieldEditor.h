#pragma once

#include <string>

#include "console/Console.h"
#include "console/Palette.h"
#include "text/CharacterClass.h"

namespace cnf {

// Exit codes left in the result: 13 Enter, 27 Esc, minus the extended code of
// any other key that ends a field (-59 F1, -68 F10, -72 Up, -80 Down ...).
inline constexpr int kResultAccepted = 0;
inline constexpr int kResultEnter = 13;
inline constexpr int kResultEsc = 27;
inline constexpr int kResultF1 = -59;
inline constexpr int kResultF10 = -68;
inline constexpr int kResultUp = -72;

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
// width) whatever key ended the field, and result holds the exit code.
void EditField(Console& console, const Field& field, std::string& text, int& result);

// Word stops: a word start is a non-blank preceded by a blank.
int PreviousWordStart(const std::string& buffer, int index);
int NextWordStart(const std::string& buffer, int length, int index);

}  // namespace cnf

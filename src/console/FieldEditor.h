#pragma once

#include <cstdint>
#include <string>

#include "console/Console.h"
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

struct EditorOptions {
  char fill = '-';                   // shown in every cell beyond the text
  bool bellOnReject = true;          // a refused key or character rings the bell
  bool bellAtEnd = true;             // typing after the last cell rings the bell
  bool extendedKeysEndField = true;  // an extended key the editor does not handle ends the field
};

// Edits text in a one-line field of width cells at (row, column). On return
// text holds the edited text (cut to width) whatever key ended the field, and
// result holds the exit code.
void EditField(Console& console, std::string& text, int width, int row, int column, int mask,
               bool fillRequired, std::uint8_t attribute, int& result);

// The editor itself: edits buffer (its size is the field's width) in place,
// starting at the cursor position; length is in and out.
void LineEditor(Console& console, std::string& buffer, int& length, int mask, bool fillRequired,
                std::uint8_t attribute, const EditorOptions& options, int& result);

// Word stops: a word start is a non-blank preceded by a blank.
int PreviousWordStart(const std::string& buffer, int index);
int NextWordStart(const std::string& buffer, int length, int index);

}  // namespace cnf

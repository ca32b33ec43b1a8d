#pragma once

#include <optional>

#include "console/Palette.h"
#include "console/ScreenPrimitives.h"
#include "editors/Program.h"

namespace cnf {

// A number a choice screen asks for once a letter is chosen: the prompt is
// centred on its row and an empty field of the setting's width follows it.
struct NumberQuestion {
  int entry;                       // the setting: width, digits, bounds, the empty answer
  std::optional<ScreenLine> lead;  // a line above the prompt, written again with it
  ScreenLine prompt;
  Colour colour;           // of the lead and the prompt
  bool emptiedWhileAsked;  // the entry is empty while the field is open and then
                           // holds each answer as typed, a refused one too
};

// Asks until the setting's rules store the answer (an empty one too); each
// refused answer buzzes and is asked again. Whatever key ends the field, its
// digits are judged: there is no way out without an answer.
void AskNumber(Program& program, const NumberQuestion& question);

}  // namespace cnf

#include "editors/Program.h"

#include "console/FieldEditor.h"

namespace cnf {

// KeyResult answers for both kinds of input: ChooseKey and EditField leave the
// same codes for F1 and F10.
bool LeftWithF1OrF10(const Program& program) {
  return program.KeyResult == kResultF1 || program.KeyResult == kResultF10;
}

}  // namespace cnf

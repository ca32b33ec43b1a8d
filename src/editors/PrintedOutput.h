#pragma once

#include "editors/AfterSelection.h"
#include "editors/Program.h"

namespace cnf {

// Letter P: the printed-output menu and its six selections.
void SetUpPrintedOutput(Program& program);
// Selection G: the characters of printed headings (entries 16 to 18).
AfterSelection ChooseGraphics(Program& program);

}  // namespace cnf

#pragma once

#include "editors/AfterSelection.h"
#include "editors/Program.h"

namespace cnf {

// Selections H and F: the six heading lines (entries 35-40) and the six
// footer lines (entries 41-46).
AfterSelection EditHeader(Program& program);
AfterSelection EditFooter(Program& program);

}  // namespace cnf

#pragma once

#include "editors/AfterSelection.h"
#include "editors/Program.h"

namespace cnf {

// Selection L: the last line printed on every invoice (entry 34).
AfterSelection EditLastLine(Program& program);

}  // namespace cnf

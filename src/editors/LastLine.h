#pragma once

#include "editors/Program.h"
#include "editors/AfterSelection.h"

namespace cnf {

// Selection L: the last line printed on every invoice (entry 34).
AfterSelection EditLastLine(Program& program);

}  // namespace cnf

#include "editors/LastLine.h"

namespace cnf {

AfterSelection EditLastLine(Program& program) { (void)program; return AfterSelection::kPrintedOutputMenu; }

}  // namespace cnf

#include "editors/PrintedOutput.h"

namespace cnf {

void SetUpPrintedOutput(Program& program) { (void)program; }
AfterSelection ChooseGraphics(Program& program) { (void)program; return AfterSelection::kPrintedOutputMenu; }


}  // namespace cnf

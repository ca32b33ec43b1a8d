#include "editors/StartingNumbers.h"

namespace cnf {

void SetStartingNumbers(Program& program) { (void)program; }

}  // namespace cnf

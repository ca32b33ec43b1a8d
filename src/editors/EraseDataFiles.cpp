#include "editors/EraseDataFiles.h"

namespace cnf {

void EraseDataFiles(Program& program) { (void)program; }

}  // namespace cnf

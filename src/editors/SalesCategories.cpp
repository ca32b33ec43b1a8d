#include "editors/SalesCategories.h"

namespace cnf {

void RenameSalesCategories(Program& program) { (void)program; }

}  // namespace cnf

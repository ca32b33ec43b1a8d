// PrintTo alone in its file: only the tests print keys to a stream, and the
// program, which links just the objects it uses, takes no stream code with it.
#include <ostream>

#include "console/Key.h"

namespace cnf {

void PrintTo(const Key& key, std::ostream* os) { *os << KeyName(key); }

}  // namespace cnf

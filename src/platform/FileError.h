#pragma once

#include <sys/types.h>

#include <string_view>

#include "platform/Result.h"

namespace cnf {

// The system's reason for a failed operation on the named file:
// "QX.CNF: Input/output error", with error as its errno.
Failure FileFailure(std::string_view name, int error);

// What a file of this mode is when it is no ordinary file ("Is a FIFO"); empty for one.
std::string_view SpecialFileKind(mode_t mode);
// Refuses a file of this mode that is no ordinary file: "QX.CNF: Is a FIFO, not an
// ordinary file".
Result<> RefuseSpecialFile(std::string_view name, mode_t mode);

}  // namespace cnf

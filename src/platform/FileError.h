#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace cnf {

// How every file operation of the program reports: the system's reason when it
// failed, such as "QX.CNF: No space left on device"; empty when it worked.
using FileError = std::optional<std::string>;

// The reason for a failed operation on the named file: "QX.CNF: Input/output error".
std::string FileErrorReason(std::string_view name, int error);

// What a file of this mode is when it is no ordinary file ("Is a FIFO"); empty for one.
std::string_view SpecialFileKind(mode_t mode);
// The reason a file of this mode is refused, "QX.CNF: Is a FIFO, not an ordinary
// file"; nothing for an ordinary file.
FileError SpecialFileReason(std::string_view name, mode_t mode);

}  // namespace cnf

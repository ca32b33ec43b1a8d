#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cnf {

// The system's reason when a file operation failed, such as
// "QX.CNF: No space left on device"; empty when it worked.
using FileError = std::optional<std::string>;

// The reason for a failed operation on the named file: "QX.CNF: Input/output error".
std::string FileErrorReason(std::string_view name, int error);

}  // namespace cnf

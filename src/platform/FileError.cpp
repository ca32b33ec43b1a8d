/*
 * Builds failure messages of the form "name: reason", from an errno or from a file's mode.
 */
#include "platform/FileError.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace cnf {

Failure FileFailure(std::string_view name, int error) {
  return {std::string(name) + ": " + std::strerror(error), error};
}

std::string_view SpecialFileKind(mode_t mode) {
  // An ordinary file gives an empty string. A type not tested here becomes "Is a special file".
  return S_ISREG(mode)    ? ""
         : S_ISDIR(mode)  ? "Is a directory"
         : S_ISFIFO(mode) ? "Is a FIFO"
         : S_ISCHR(mode)  ? "Is a character device"
         : S_ISBLK(mode)  ? "Is a block device"
         : S_ISSOCK(mode) ? "Is a socket"
                          : "Is a special file";
}

Result<> RefuseSpecialFile(std::string_view name, mode_t mode) {
  if (S_ISREG(mode)) return {};
  // The Failure is given only a message, where FileFailure also passes the errno.
  return Failure{std::string(name) + ": " + std::string(SpecialFileKind(mode)) +
                 ", not an ordinary file"};
}

}  // namespace cnf

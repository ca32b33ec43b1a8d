#include "console/ProgramStart.h"

#include <unistd.h>

#include <cerrno>

namespace cnf {

std::string ProgramPath(std::string_view name) {
  std::string local = "./" + std::string(name);
  if (::access(local.c_str(), X_OK) == 0) return local;
  return std::string(name);
}

int StartProgram(std::string_view name) {
  const std::string path = ProgramPath(name);
  const std::string program(name);
  char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
  ::execvp(path.c_str(), argv);
  int error = errno;
  // A QX here that is not runnable explains the failure better than PATH's "not found".
  const std::string local = "./" + program;
  if (error == ENOENT && path != local && ::access(local.c_str(), F_OK) == 0) {
    ::execv(local.c_str(), argv);
    error = errno;
  }
  return error;
}

int StartFailureStatus(int error) { return error == ENOENT || error == ENOTDIR ? 127 : 126; }

}  // namespace cnf

#include "platform/ProgramStart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "platform/FileError.h"

namespace cnf {
namespace {

struct InheritedSignal {
  int signo = 0;
  struct sigaction action {};
};

// The few signals this program ignores for itself (a handler is reset by exec anyway).
std::array<InheritedSignal, 4> g_inherited;
std::size_t g_inheritedCount = 0;

void PutBackInheritedSignals() {
  for (std::size_t i = 0; i < g_inheritedCount; ++i) {
    ::sigaction(g_inherited[i].signo, &g_inherited[i].action, nullptr);
  }
}

}  // namespace

void IgnoreSignalUntilStart(int signo) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old {};
  if (::sigaction(signo, &ignore, &old) != 0) return;
  for (std::size_t i = 0; i < g_inheritedCount; ++i) {
    if (g_inherited[i].signo == signo) return;  // the first disposition is the inherited one
  }
  if (g_inheritedCount < g_inherited.size()) g_inherited[g_inheritedCount++] = {signo, old};
}

std::string ProgramPath(std::string_view name) {
  std::string local = "./" + std::string(name);
  struct stat info {};
  if (::lstat(local.c_str(), &info) == 0) return local;
  return std::string(name);
}

Failure StartProgram(std::string_view name) {
  const std::string path = ProgramPath(name);
  const std::string program(name);
  char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
  PutBackInheritedSignals();
  ::execvp(path.c_str(), argv);
  Failure failure = FileFailure(path, errno);
  struct stat info {};
  if (path != program && failure.systemError == ENOENT) {
    // The file is there, so exec's ENOENT names the interpreter of its first
    // line: the file itself cannot be run.
    if (::stat(path.c_str(), &info) == 0) {
      failure = {path + ": its interpreter was not found", ENOEXEC};
    } else if (errno == ENOENT) {
      failure.message = path + ": a symbolic link to a missing file";
    }
  }
  return failure;
}

int StartFailureStatus(int error) { return error == ENOENT || error == ENOTDIR ? 127 : 126; }

}  // namespace cnf

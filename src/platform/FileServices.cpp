#include "platform/FileServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/OrdinaryFile.h"

namespace cnf {
namespace {

constexpr std::size_t kMaxName = 79;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kNotEnoughMemory = 8;
constexpr int kGeneralFailure = 31;

// The name as the system sees it: up to its first NUL, at most 79 characters.
std::string SystemName(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  return std::string(name.substr(0, kMaxName));
}

}  // namespace

int DosErrorNumber(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
      return kAccessDenied;
    case ENOMEM:
      return kNotEnoughMemory;
    default:
      return kGeneralFailure;
  }
}

void FileExists(std::string_view name, int& result) {
  result = 0;
  const std::string path = SystemName(name);
  if (path.empty()) return;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return;
  // A device, FIFO or socket is there but is never opened: opening one can block or act.
  if (!S_ISREG(info.st_mode)) {
    result = -1;
    return;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return;
  if (::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode)) result = -1;
  ::close(fd);
}

void DeleteFile(std::string_view name, int& result) {
  const Result<> deleted = DeleteOrdinaryFile(SystemName(name));
  result = deleted ? 0 : DosErrorNumber(deleted.failure().systemError);
}

}  // namespace cnf

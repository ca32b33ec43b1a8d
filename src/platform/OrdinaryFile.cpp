#include "platform/OrdinaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <random>

#include "platform/FileDescriptor.h"

namespace cnf {
namespace {

// A temporary file is named ".QX.CNF.<pid>-" and six letters or digits. One that no
// save holds locked is stale when it has content, when its process is gone, or when
// it is older than this (an empty file may belong to a save about to lock it).
constexpr std::time_t kStaleSeconds = 5;
constexpr std::string_view kTemporarySuffix = "XXXXXX";  // mkostemp's six characters
// The most of an old file kept in memory while it is rewritten in place.
constexpr std::size_t kInPlaceBackupLimit = std::size_t{1} << 20;

// The file that a write to path replaces: the target of a symbolic link.
std::string ResolveTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  // A dangling link: create the file it names.
  const ssize_t size = ::readlink(path.c_str(), resolved, sizeof resolved - 1);
  if (size <= 0) return path;
  std::string target(resolved, static_cast<std::size_t>(size));
  if (target.front() == '/') return target;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
}

struct PathParts {
  std::string folder;  // ends with '/'
  std::string base;
};

PathParts SplitPath(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {"./", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string TemporaryPrefix(const std::string& base) { return "." + base + "."; }

// This process's temporary names for base, before the six characters.
std::string OwnTemporaryStart(const std::string& base) {
  return TemporaryPrefix(base) + std::to_string(::getpid()) + "-";
}

// The process id in a temporary name for base; nothing when the name is not one.
std::optional<pid_t> TemporaryOwner(std::string_view name, const std::string& base) {
  const std::string prefix = TemporaryPrefix(base);
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const auto dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9) return std::nullopt;
  const std::string_view digits = name.substr(0, dash);
  const std::string_view suffix = name.substr(dash + 1);
  const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
  const auto isAlnum = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; };
  if (!std::all_of(digits.begin(), digits.end(), isDigit) ||
      suffix.size() != kTemporarySuffix.size() ||
      !std::all_of(suffix.begin(), suffix.end(), isAlnum)) {
    return std::nullopt;
  }
  const long id = std::stol(std::string(digits));
  if (id <= 0) return std::nullopt;
  return static_cast<pid_t>(id);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Up to limit bytes from the start of fd; false with errno on a read error.
bool ReadUpTo(int fd, std::size_t limit, std::string& bytes) {
  bytes.clear();
  char chunk[16384];
  while (bytes.size() < limit) {
    const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
    const ssize_t got = ::pread(fd, chunk, want, static_cast<off_t>(bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return true;
}

// No write permission for us; root counts as having it only where a mode bit grants it,
// as an editor without a forced write does.
FileError WriteProtection(const std::string& name, const std::string& target,
                          const struct stat& info) {
  if (::geteuid() == 0) {
    if ((info.st_mode & 0222) == 0) return name + ": the file is write-protected";
    return std::nullopt;
  }
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0) return std::nullopt;
  if (errno == EACCES) return name + ": the file is write-protected";
  return FileErrorReason(name, errno);
}

// Whether the file still holds old and is size bytes long: a write refused at
// once (a file size limit) refuses the putting back too, with nothing to put back.
bool StillHolds(int fd, const std::string& old, off_t size) {
  struct stat info {};
  std::string now;
  return ::fstat(fd, &info) == 0 && info.st_size == size && ReadUpTo(fd, old.size(), now) &&
         now == old;
}

// Rewrites the file in place. Its old bytes (at least those the write covers, the
// whole of any file up to 1 MiB) and its old length are kept and put back when the
// write fails, so it is never left partial.
FileError WriteInPlace(const std::string& name, const std::string& target,
                       const struct stat& expected, std::string_view bytes) {
  FileDescriptor fd(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return FileErrorReason(name, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return FileErrorReason(name, errno);
  if (auto special = SpecialFileReason(name, info.st_mode)) return special;
  if (info.st_dev != expected.st_dev || info.st_ino != expected.st_ino) {
    return FileErrorReason(name, EAGAIN);  // replaced while we looked at it
  }
  std::string old;
  const std::size_t keep =
      std::max(bytes.size(), std::min(static_cast<std::size_t>(info.st_size), kInPlaceBackupLimit));
  if (!ReadUpTo(fd.get(), keep, old)) return FileErrorReason(name, errno);

  int error = WriteAllAt(fd.get(), bytes, 0);
  if (error == 0 && info.st_size > static_cast<off_t>(bytes.size()) &&
      ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) {
    error = errno;
  }
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  if (error != 0) {
    // The old bytes fit where they were: their blocks are still allocated.
    const bool restored = (WriteAllAt(fd.get(), old, 0) == 0 &&
                           ::ftruncate(fd.get(), info.st_size) == 0 && ::fsync(fd.get()) == 0) ||
                          StillHolds(fd.get(), old, info.st_size);
    std::string reason = FileErrorReason(name, error);
    if (!restored) reason += " (old content not restored)";
    return reason;
  }
  if (const int closeError = fd.Close()) return FileErrorReason(name, closeError);
  return std::nullopt;
}

void SyncFolder(const std::string& folder) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);  // makes the rename durable; a failure here loses nothing
    ::close(dirFd);
  }
}

// Gives the unnamed file fd a fresh name prefix + six letters or digits in folder.
int NameUnnamedFile(int fd, const std::string& folder, const std::string& prefix,
                    std::string& name) {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + prefix;
    for (std::size_t i = 0; i < kTemporarySuffix.size(); ++i)
      name += kLetters[random() % kLetters.size()];
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

enum class RenameOutcome { kDone, kFailed, kNotPossible };

// Writes a temporary file beside target and renames it over target. The file
// gets its name only when complete where the file system has unnamed files, and
// is locked from before it has a name until the rename, so RemoveStaleTemporaries
// of another run knows a live save from one that was cut short. kNotPossible
// (nothing changed, nothing left) when the folder takes no new file or the old
// owner and group cannot be kept.
RenameOutcome ReplaceByRename(const std::string& name, const PathParts& parts,
                              const std::string& target, const struct stat* old,
                              std::string_view bytes, FileError& reason) {
  std::string temporary;
  // An unnamed file is named later through /proc; without /proc a named one is used.
  FileDescriptor fd(::access("/proc/self/fd", X_OK) == 0
                        ? ::open(parts.folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)
                        : -1);
  const bool unnamed = fd.get() >= 0;
  if (!unnamed) {
    temporary = parts.folder + OwnTemporaryStart(parts.base) + std::string(kTemporarySuffix);
    fd = FileDescriptor(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
      reason = FileErrorReason(name, errno);
      return RenameOutcome::kNotPossible;
    }
  }
  (void)::flock(fd.get(), LOCK_EX | LOCK_NB);
  const auto removeTemporary = [&] {
    if (!temporary.empty()) ::unlink(temporary.c_str());
  };
  struct stat made {};
  int error = ::fstat(fd.get(), &made) != 0 ? errno : 0;
  if (error == 0 && old != nullptr && (made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
      ::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
    removeTemporary();
    return RenameOutcome::kNotPossible;
  }
  if (error == 0) error = WriteAllAt(fd.get(), bytes, 0);
  if (error == 0 &&
      ::fchmod(fd.get(), old != nullptr ? (old->st_mode & 07777) : NewFileMode()) != 0)
    error = errno;
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  if (error == 0 && unnamed) {
    error = NameUnnamedFile(fd.get(), parts.folder, OwnTemporaryStart(parts.base), temporary);
    if (error != 0) temporary.clear();
  }
  // Renamed while still open and locked: a starting run never takes it for stale.
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) removeTemporary();
  if (const int closeError = fd.Close(); error == 0) error = closeError;
  if (error != 0) {
    reason = FileErrorReason(name, error);
    return RenameOutcome::kFailed;
  }
  SyncFolder(parts.folder);
  return RenameOutcome::kDone;
}

}  // namespace

FileError ReadOrdinaryFile(const std::string& path, std::size_t limit,
                           std::optional<std::string>& bytes) {
  bytes.reset();
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? std::nullopt : FileError(FileErrorReason(path, errno));
  }
  // Refused before any open: opening a device or a FIFO can block or act on it.
  if (auto special = SpecialFileReason(path, info.st_mode)) return special;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return errno == ENOENT ? std::nullopt : FileError(FileErrorReason(path, errno));
  if (::fstat(fd.get(), &info) != 0) return FileErrorReason(path, errno);
  if (auto special = SpecialFileReason(path, info.st_mode)) return special;
  std::string read;
  if (!ReadUpTo(fd.get(), limit, read)) return FileErrorReason(path, errno);
  bytes = std::move(read);
  return std::nullopt;
}

FileError ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::string target = ResolveTarget(path);
  const PathParts parts = SplitPath(target);

  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) {
    if (errno != ENOENT) return FileErrorReason(path, errno);
    FileError reason;
    ReplaceByRename(path, parts, target, nullptr, bytes, reason);
    return reason;
  }
  if (auto special = SpecialFileReason(path, old.st_mode)) return special;
  if (auto protection = WriteProtection(path, target, old)) return protection;

  if (old.st_nlink == 1) {
    FileError reason;
    if (ReplaceByRename(path, parts, target, &old, bytes, reason) != RenameOutcome::kNotPossible) {
      return reason;
    }
  }
  return WriteInPlace(path, target, old, bytes);
}

void RemoveStaleTemporaries(const std::string& path) {
  const PathParts parts = SplitPath(ResolveTarget(path));
  DIR* folder = ::opendir(parts.folder.c_str());
  if (folder == nullptr) return;
  const int folderFd = ::dirfd(folder);
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(folder)) {
    const auto owner = TemporaryOwner(entry->d_name, parts.base);
    if (!owner) continue;
    const int fd = ::openat(folderFd, entry->d_name,
                            O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    // Only what a save of ours left: an ordinary file of our own that no save holds.
    const bool ownerGone = ::kill(*owner, 0) != 0 && errno == ESRCH;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        (info.st_size > 0 || ownerGone || now - info.st_mtime >= kStaleSeconds) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(folder);
}

FileError RemoveOrdinaryFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    // Refused as DeleteFile refuses it, with what the file is.
    return path + ": access denied (" + std::string(SpecialFileKind(info.st_mode)) +
           ", not an ordinary file)";
  }
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return std::nullopt;
  return FileErrorReason(path, errno);
}

}  // namespace cnf

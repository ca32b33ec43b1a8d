#include "platform/OrdinaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

#include "platform/WholeSeconds.h"

namespace cnf {
namespace {

using Clock = std::chrono::steady_clock;

// A temporary file is named ".QX.CNF.<pid>-" and six letters or digits. One that no
// save holds locked is stale when it has content, when its process is gone, or when
// it is older than this (an empty file may belong to a save about to lock it).
constexpr std::time_t kStaleSeconds = 5;
constexpr std::string_view kTemporarySuffix = "XXXXXX";  // mkostemp's six characters
// The most of an old file kept in memory while it is rewritten in place: more
// than any file the program reads whole.
constexpr std::size_t kInPlaceBackupLimit = std::size_t{32} << 20;
// Links followed in a row before the name counts as a loop, as the kernel counts.
constexpr int kMostLinks = 40;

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

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Up to limit bytes from the start of fd; false with errno on a read error.
bool ReadUpTo(int fd, std::size_t limit, std::string& bytes) {
  bytes.clear();
  char chunk[65536];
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

std::string SizeText(std::size_t bytes) {
  if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string UserName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
    return found->pw_name;
  }
  return "user " + std::to_string(uid);
}

// The kernel's rule for links in a sticky folder, taken for every folder that
// others may write (a group's folder too): a link there is followed when it is
// our own or the folder owner's. Elsewhere only the folder's owner could have
// put it there.
bool MayFollow(const struct stat& link, const struct stat& folder) {
  return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid ||
         (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The file path leads to: path itself, or where its symbolic links lead, each
// one followed only where MayFollow allows. A name that cannot be looked at is
// left for the caller's own look to report.
Result<std::string> FollowLinks(const std::string& path) {
  std::string target = path;
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat link {};
    if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return target;
    const PathParts parts = SplitPath(target);
    struct stat folder {};
    if (::stat(parts.folder.c_str(), &folder) != 0) return FileFailure(path, errno);
    if (!MayFollow(link, folder)) {
      return Failure{target + ": not followed, a link owned by " + UserName(link.st_uid) +
                     " in a shared folder"};
    }
    char buffer[PATH_MAX];
    const ssize_t size = ::readlink(target.c_str(), buffer, sizeof buffer);
    if (size < 0) return FileFailure(path, errno);
    if (size == 0 || static_cast<std::size_t>(size) >= sizeof buffer) {
      return FileFailure(path, ENAMETOOLONG);
    }
    const std::string next(buffer, static_cast<std::size_t>(size));
    const bool bareName = target.find('/') == std::string::npos;
    target = next.front() == '/' || bareName ? next : parts.folder + next;
  }
  return FileFailure(path, ELOOP);
}

// No write permission for us; root counts as having it only where a mode bit grants it,
// as an editor without a forced write does.
Result<> MayWrite(const std::string& name, const std::string& target, const struct stat& info) {
  const Failure protectedFile{name + ": the file is write-protected", EACCES};
  if (::geteuid() == 0) {
    if ((info.st_mode & 0222) == 0) return protectedFile;
    return {};
  }
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0) return {};
  if (errno == EACCES) return protectedFile;
  return FileFailure(name, errno);
}

// Takes fcntl's lock on the whole of fd, waiting until deadline. The lock of
// the open file where the kernel has it (two opens in one process exclude each
// other too), else the process's. A file system without locks is used as it is.
Result<> LockWhole(int fd, bool exclusive, const std::string& name, Clock::time_point deadline,
                   std::chrono::milliseconds wait) {
  struct flock lock {};
  lock.l_type = static_cast<short>(exclusive ? F_WRLCK : F_RDLCK);
  lock.l_whence = SEEK_SET;
  int command = F_OFD_SETLK;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::fcntl(fd, command, &lock) == 0) return {};
    if (errno == EINVAL && command == F_OFD_SETLK) {
      command = F_SETLK;
    } else if (errno == ENOLCK || errno == EOPNOTSUPP) {
      return {};
    } else if (errno != EINTR) {
      if (errno != EAGAIN && errno != EACCES) return FileFailure(name, errno);
      const auto now = Clock::now();
      if (now >= deadline) {
        return Failure{
            name + ": locked by another program or session for over " + WholeSeconds(wait), EAGAIN};
      }
      std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
      pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
  }
}

// Every signal whose default ends the program held off while the file is
// rewritten in place, so that none can cut it between the write and the cut
// to length; faults stay, and SIGKILL cannot be held.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    ::sigfillset(&held);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
      ::sigdelset(&held, fault);
    }
    ::sigprocmask(SIG_BLOCK, &held, &saved_);
  }
  ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t saved_{};
};

// Whether the file still holds old and is size bytes long: a write refused at
// once (a file size limit) refuses the putting back too, with nothing to put back.
bool StillHolds(int fd, const std::string& old, off_t size) {
  struct stat info {};
  std::string now;
  return ::fstat(fd, &info) == 0 && info.st_size == size && ReadUpTo(fd, old.size(), now) &&
         now == old;
}

// Rewrites the file open as fd in place. Its old bytes (at least those the write
// covers, the whole of any file up to kInPlaceBackupLimit) and its old length are
// kept and put back when the write fails, so it is never left partial.
Result<> WriteInPlace(const std::string& name, int fd, std::string_view bytes) {
  const EndingSignalsHeld held;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return FileFailure(name, errno);
  std::string old;
  const std::size_t keep =
      std::max(bytes.size(), std::min(static_cast<std::size_t>(info.st_size), kInPlaceBackupLimit));
  if (!ReadUpTo(fd, keep, old)) return FileFailure(name, errno);

  int error = WriteAllAt(fd, bytes, 0);
  if (error == 0 && info.st_size > static_cast<off_t>(bytes.size()) &&
      ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    error = errno;
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (error != 0) {
    // The old bytes fit where they were: their blocks are still allocated.
    const bool restored =
        (WriteAllAt(fd, old, 0) == 0 && ::ftruncate(fd, info.st_size) == 0 && ::fsync(fd) == 0) ||
        StillHolds(fd, old, info.st_size);
    Failure failure = FileFailure(name, error);
    if (!restored) failure.message += " (old content not restored)";
    return failure;
  }
  return {};
}

void SyncFolder(const std::string& folder) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);  // makes the rename durable; a failure here loses nothing
    ::close(dirFd);
  }
}

// The names of fd's extended attributes; false when they cannot be listed.
bool AttributeNames(int fd, std::vector<std::string>& names) {
  names.clear();
  std::vector<char> list;
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;  // a file system without them: none
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // grew meanwhile
    if (got < 0) return false;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      names.emplace_back(list.data() + at);
      at += names.back().size() + 1;
    }
    return true;
  }
}

std::optional<std::string> AttributeValue(int fd, const std::string& name) {
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(got));
    return value;
  }
}

// Gives to the extended attributes of from, its access list among them
// (system.posix_acl_access), and no others (a folder's default list gives new
// files one). False when the file system or our rights do not allow it.
bool CopyAttributes(int from, int to) {
  std::vector<std::string> wanted, present;
  if (!AttributeNames(from, wanted) || !AttributeNames(to, present)) return false;
  for (const std::string& name : present) {
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
        ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA) {
      return false;
    }
  }
  for (const std::string& name : wanted) {
    const std::optional<std::string> value = AttributeValue(from, name);
    if (!value) return false;
    if (AttributeValue(to, name) == value) continue;
    if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) return false;
  }
  return true;
}

// Gives the unnamed file fd a fresh name prefix + six letters or digits in folder.
int NameUnnamedFile(int fd, const std::string& folder, const std::string& prefix,
                    std::string& name) {
  static constexpr std::string_view kNameCharacters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + prefix;
    for (std::size_t i = 0; i < kTemporarySuffix.size(); ++i)
      name += kNameCharacters[random() % kNameCharacters.size()];
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

enum class RenameOutcome { kDone, kNotPossible, kAppeared };

// The file a save replaces: open as fd, as fstat saw it.
struct OldFile {
  int fd;
  const struct stat& info;
};

// Writes a temporary file beside target and renames it over target, or, with
// no old file, links it there only while nothing is (kAppeared when something
// came first). The file gets its name only when complete where the file system
// has unnamed files, and is locked from before it has a name until the rename,
// so RemoveStaleTemporaries of another run knows a live save from one that was
// cut short. kNotPossible (nothing changed, nothing left) when the folder takes
// no new file for an old one or the old owner, group or attributes cannot be kept.
Result<RenameOutcome> ReplaceByRename(const std::string& name, const PathParts& parts,
                                      const std::string& target, const OldFile* old,
                                      std::string_view bytes) {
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
      // An old file can still be rewritten in place; a new one cannot be made.
      if (old != nullptr) return RenameOutcome::kNotPossible;
      return FileFailure(name, errno);
    }
  }
  (void)::flock(fd.get(), LOCK_EX | LOCK_NB);
  const auto removeTemporary = [&] {
    if (!temporary.empty()) ::unlink(temporary.c_str());
  };
  struct stat made {};
  int error = ::fstat(fd.get(), &made) != 0 ? errno : 0;
  if (error == 0 && old != nullptr &&
      (((made.st_uid != old->info.st_uid || made.st_gid != old->info.st_gid) &&
        ::fchown(fd.get(), old->info.st_uid, old->info.st_gid) != 0) ||
       !CopyAttributes(old->fd, fd.get()))) {
    removeTemporary();
    return RenameOutcome::kNotPossible;
  }
  if (error == 0) error = WriteAllAt(fd.get(), bytes, 0);
  if (error == 0 &&
      ::fchmod(fd.get(), old != nullptr ? (old->info.st_mode & 07777) : NewFileMode()) != 0)
    error = errno;
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  bool appeared = false;
  if (error == 0 && old == nullptr) {
    // Put in place only while the name is free: a file another writer created meanwhile stays.
    const int linked =
        unnamed ? ::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(fd.get())).c_str(),
                           AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW)
                : ::link(temporary.c_str(), target.c_str());
    if (linked != 0) {
      appeared = errno == EEXIST;
      error = appeared ? 0 : errno;
    }
    removeTemporary();
  } else {
    if (error == 0 && unnamed) {
      error = NameUnnamedFile(fd.get(), parts.folder, OwnTemporaryStart(parts.base), temporary);
      if (error != 0) temporary.clear();
    }
    // Renamed while still open and locked: a starting run never takes it for stale.
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) removeTemporary();
  }
  if (const int closeError = fd.Close(); error == 0) error = closeError;
  if (error != 0) return FileFailure(name, error);
  if (appeared) return RenameOutcome::kAppeared;
  SyncFolder(parts.folder);
  return RenameOutcome::kDone;
}

void RemoveStaleIn(const PathParts& parts) {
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

// Only an ordinary file (or a link to one) is ever deleted: a directory, FIFO,
// device or socket is refused as access denied, as DOS refuses a directory.
Result<> MayDelete(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return Failure{path + ": access denied (" + std::string(SpecialFileKind(info.st_mode)) +
                       ", not an ordinary file)",
                   EACCES};
  }
  // A write-protected file stays, as a read-only file did where these files come from;
  // unlink alone would take it whatever its mode says.
  if (S_ISREG(info.st_mode)) return MayWrite(path, path, info);
  return {};
}

}  // namespace

Result<> LockedFile::Open(const std::string& path, Access access, std::chrono::milliseconds wait) {
  name_ = path;
  writer_ = access == Access::kWrite;
  const auto deadline = Clock::now() + wait;
  for (int attempt = 0;; ++attempt) {
    fd_.Close();
    // Only a folder changing without pause keeps the name from settling.
    if (attempt > 0 && Clock::now() >= deadline) return FileFailure(path, EAGAIN);
    linkedTo_.clear();
    writable_ = {};
    Result<std::string> target = FollowLinks(path);
    if (!target) return target.failure();
    target_ = std::move(*target);
    if (target_ != path) linkedTo_ = target_;
    if (::lstat(target_.c_str(), &info_) != 0) {
      if (errno == ENOENT) return {};
      return FileFailure(path, errno);
    }
    if (S_ISLNK(info_.st_mode)) continue;  // put there meanwhile: the rule looks at it
    // Refused before any open: opening a device or a FIFO can block or act on it.
    if (Result<> ordinary = RefuseSpecialFile(path, info_.st_mode); !ordinary) return ordinary;
    if (writer_) writable_ = MayWrite(path, target_, info_);
    const bool writes = writer_ && writable_.ok();
    const int fd = ::open(target_.c_str(), (writes ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY |
                                               O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT && errno != ELOOP) return FileFailure(path, errno);
    fd_.Reset(fd);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !SameFile(opened, info_)) continue;
    if (Result<> locked = LockWhole(fd, writes, path, deadline, wait); !locked) {
      fd_.Close();
      return locked;
    }
    // While we waited, a writer may have put another file in its place or removed it.
    const Result<std::string> now = FollowLinks(path);
    struct stat current {};
    if (now && *now == target_ && ::lstat(now->c_str(), &current) == 0 &&
        SameFile(current, opened) && ::fstat(fd, &info_) == 0) {
      return {};
    }
  }
}

Result<std::string> LockedFile::Read(std::size_t limit) const {
  std::string bytes;
  if (!Present()) return bytes;
  if (!ReadUpTo(fd_.get(), limit + 1, bytes)) return FileFailure(name_, errno);
  if (bytes.size() > limit) {
    return Failure{name_ + ": larger than " + SizeText(limit) + ", too large to be read"};
  }
  return bytes;
}

Result<LockedFile::Replaced> LockedFile::Replace(std::string_view bytes) {
  if (!writer_) return FileFailure(name_, EBADF);
  if (!writable_) return writable_.failure();
  const PathParts parts = SplitPath(target_);
  RemoveStaleIn(parts);
  if (!Present()) {
    const Result<RenameOutcome> created = ReplaceByRename(name_, parts, target_, nullptr, bytes);
    if (!created) return created.failure();
    return *created == RenameOutcome::kAppeared ? Replaced::kCreatedByAnother : Replaced::kWritten;
  }
  const OldFile old{fd_.get(), info_};
  Result<RenameOutcome> renamed = RenameOutcome::kNotPossible;
  if (info_.st_nlink == 1) renamed = ReplaceByRename(name_, parts, target_, &old, bytes);
  Result<> written = renamed ? Result<>() : renamed.failure();
  if (renamed && *renamed == RenameOutcome::kNotPossible) {
    written = WriteInPlace(name_, fd_.get(), bytes);
  }
  if (const int closeError = fd_.Close(); written && closeError != 0) {
    written = FileFailure(name_, closeError);
  }
  if (!written) return written.failure();
  return Replaced::kWritten;
}

Result<> LockedFile::Remove() {
  if (!writer_) return FileFailure(name_, EBADF);
  if (!writable_) return writable_;
  RemoveStaleIn(SplitPath(target_));
  // Open vetted the file it found under the lock: that name goes without asking
  // again. A file that appeared after Open found none is vetted as any deletion is.
  if (!Present()) {
    const Result<> deleted = DeleteOrdinaryFile(name_);
    if (!deleted && deleted.failure().systemError != ENOENT) return deleted;
    return {};
  }
  if (::unlink(name_.c_str()) != 0 && errno != ENOENT) return FileFailure(name_, errno);
  fd_.Close();
  return {};
}

void RemoveStaleTemporaries(const std::string& path) {
  if (const Result<std::string> target = FollowLinks(path)) RemoveStaleIn(SplitPath(*target));
}

Result<> DeleteOrdinaryFile(const std::string& path) {
  if (Result<> refused = MayDelete(path); !refused) return refused;
  if (::unlink(path.c_str()) != 0) return FileFailure(path, errno);
  return {};
}

Result<> RemoveOrdinaryFile(const std::string& path) {
  // Refused before the file is opened to be locked, in the deletion's own words.
  if (Result<> refused = MayDelete(path); !refused) return refused;
  LockedFile file;
  if (Result<> opened = file.Open(path, LockedFile::Access::kWrite); !opened) return opened;
  return file.Remove();
}

}  // namespace cnf

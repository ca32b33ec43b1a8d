#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/FileDescriptor.h"
#include "platform/FileError.h"
#include "platform/Result.h"

namespace cnf {

// How long a reader or a writer waits for the lock another one holds before it
// gives up and says so: a program stopped while it holds the lock traps nobody.
inline constexpr std::chrono::milliseconds kLockWait{5000};

// An ordinary file held for one reading, or for one reading and one change,
// under the system's record lock (fcntl) on the file itself: shared for a
// reader, exclusive for a writer. Every writer holds the lock from its reading
// to its writing, so no change is lost and no reader sees a file half written.
// The kernel lets the lock go however the holder ends; local file systems and
// NFS keep it alike; nothing is left in the folder.
//
// A symbolic link at the name is followed only as the kernel follows links in
// a sticky folder: when it is the user's own, or the folder's owner's, or the
// folder lets no one else write. Anything but an ordinary file (directory,
// FIFO, device, socket) is refused and never opened.
class LockedFile {
 public:
  enum class Access { kRead, kWrite };

  LockedFile() = default;
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  // Opens and locks the file at path; a missing file is no error (Present()
  // then says so). A writer who may not write the file still gets it, locked
  // for reading: the protection is the answer of Replace and Remove. When the
  // name leads to another file once the lock is held (replaced meanwhile), the
  // new one is taken.
  Result<> Open(const std::string& path, Access access, std::chrono::milliseconds wait = kLockWait);

  bool Present() const { return fd_.get() >= 0; }
  // Where a symbolic link at the name led; empty when there was none.
  const std::string& LinkedTo() const { return linkedTo_; }

  // The whole file (nothing for a missing one); a failure when it holds more than limit bytes.
  Result<std::string> Read(std::size_t limit) const;

  enum class Replaced { kWritten, kCreatedByAnother };

  // Replaces the file's content with bytes, never leaving a partial file, and
  // lets the file go. An ordinary, single-link file whose owner and group a new
  // file can keep is replaced by a synced temporary file renamed over it, with
  // its mode, extended attributes and access list; a file with more links, an
  // owner or group or attributes we cannot give, or a folder that takes no new
  // file is rewritten in place, the ending signals held off meanwhile and the
  // old bytes put back when the write fails. A missing file is created whole,
  // only if it is still missing: kCreatedByAnother when another writer created
  // it first, and nothing is written. Stale temporaries of saves cut short go.
  Result<Replaced> Replace(std::string_view bytes);

  // Deletes the name (the link where it is one), whose file Open vetted under
  // the lock, and lets the file go; a missing file is no error.
  Result<> Remove();

 private:
  std::string name_;      // the path as given, for messages and for Remove
  std::string target_;    // the file the name leads to
  std::string linkedTo_;  // target_ when a link led there
  Result<> writable_;     // whether this user may write it, when Access::kWrite
  bool writer_ = false;
  FileDescriptor fd_;
  struct stat info_ {};
};

// Removes the temporary files of saves that were cut short (the program killed
// mid-save) from the folder of path: ordinary files named as LockedFile names
// them (a dot, the file's name, a dot, the saving process's id, "-" and six letters or digits:
// ".QX.CNF.417-a8Zq0x"), owned by us, not locked by a save in progress, and holding bytes, or left
// by a process that is gone, or older than a few seconds.
void RemoveStaleTemporaries(const std::string& path);

// The one deletion of the program: deletes the name path (the symbolic link
// where it is one) when it leads to an ordinary file or to nothing; a
// directory, FIFO, device or socket, or a link to one, is refused as access
// denied (EACCES) and stays. Not locked: the erase screen's DeleteFile gives
// its failure as a DOS number.
Result<> DeleteOrdinaryFile(const std::string& path);

// Makes sure no ordinary file is left at path, under the writer's lock: deletes
// it (or the symbolic link to it); a missing file is no error. A write-protected
// file, a link another user planted and anything but an ordinary file are
// refused and stay.
Result<> RemoveOrdinaryFile(const std::string& path);

}  // namespace cnf

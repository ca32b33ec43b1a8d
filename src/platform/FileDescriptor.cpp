/*
 * Closes descriptors once and writes whole buffers, retrying writes that are interrupted or short.
 */
#include "platform/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace cnf {

int FileDescriptor::Close() {
  const int fd = fd_;
  // Cleared before closing, so a second Close, or the destructor, does nothing even after a failed
  // close. A descriptor already at -1 gives 0.
  fd_ = -1;
  return fd >= 0 && ::close(fd) != 0 ? errno : 0;
}

namespace {

// Both writers: at the current position when offset is negative.
int WriteEvery(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t done = offset < 0 ? ::write(fd, bytes.data(), bytes.size())
                                    : ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (done < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write of nothing with bytes still left would loop forever, so it counts as EIO.
    if (done == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(done));
    if (offset >= 0) offset += done;
  }
  return 0;
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) { return WriteEvery(fd, bytes, -1); }

int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  // Negative offsets become 0, since WriteEvery reads a negative offset as "the current position".
  return WriteEvery(fd, bytes, offset < 0 ? 0 : offset);
}

}  // namespace cnf

#pragma once

#include <sys/types.h>

#include <string_view>
#include <utility>

namespace cnf {

// A file descriptor closed when it goes out of scope.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // Closes now; the errno of a failed close, else 0.
  int Close();

 private:
  int fd_ = -1;
};

// Writes all of bytes to fd at its current position; the errno of a failed
// write, else 0. Safe in a signal handler: it calls nothing but write().
int WriteAll(int fd, std::string_view bytes);
// The same from offset on, with pwrite(); the position of fd stays.
int WriteAllAt(int fd, std::string_view bytes, off_t offset);

}  // namespace cnf

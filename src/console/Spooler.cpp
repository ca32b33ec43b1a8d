#include "console/Spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "console/CodePage437.h"

extern char** environ;

namespace cnf {
namespace {

constexpr const char* kSpooler = "lp";

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

bool OpenPipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pipe.read.Reset(fds[0]);
  pipe.write.Reset(fds[1]);
  return true;
}

// SIGPIPE ignored for the lifetime of the guard, so a spooler that stops
// reading early gives EPIPE instead of ending this program.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~IgnoreSigpipe() { ::sigaction(SIGPIPE, &saved_, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction saved_ {};
};

// The child's standard streams: the page in, both outputs captured. Its signal
// mask is cleared and SIGPIPE back to default whatever this program had set.
class SpawnSetup {
 public:
  SpawnSetup(int in, int out, int err) {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawn_file_actions_adddup2(&actions_, in, STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions_, out, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions_, err, STDERR_FILENO);
    ::posix_spawnattr_init(&attributes_);
    sigset_t none;
    ::sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t defaults;
    ::sigemptyset(&defaults);
    ::sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    ::posix_spawnattr_destroy(&attributes_);
    ::posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
};

std::string SystemError(std::string_view what, int error) {
  return std::string(kSpooler) + ": " + std::string(what) + std::strerror(error);
}

// Feeds the page to the child while draining its outputs, so neither side
// can block the other. Returns false when the child stopped reading early.
bool Exchange(std::string_view page, Pipe& input, Pipe& output, Pipe& errors, std::string& out,
              std::string& err) {
  bool fed = page.empty();
  if (fed) {
    input.write.Close();
  } else {
    ::fcntl(input.write.get(), F_SETFL, O_NONBLOCK);
  }
  std::array<char, 4096> buffer{};
  while (input.write.get() >= 0 || output.read.get() >= 0 || errors.read.get() >= 0) {
    std::array<pollfd, 3> watch = {{{input.write.get(), POLLOUT, 0},
                                    {output.read.get(), POLLIN, 0},
                                    {errors.read.get(), POLLIN, 0}}};
    if (::poll(watch.data(), watch.size(), -1) < 0) {
      if (errno == EINTR) continue;
      // Closing every end lets the child finish, so it can be reaped.
      input.write.Close();
      output.read.Close();
      errors.read.Close();
      return false;
    }
    if (watch[0].revents != 0) {
      const ssize_t written = ::write(input.write.get(), page.data(), page.size());
      if (written >= 0) {
        page.remove_prefix(static_cast<std::size_t>(written));
        if (page.empty()) {
          fed = true;
          input.write.Close();
        }
      } else if (errno != EINTR && errno != EAGAIN) {
        input.write.Close();  // EPIPE: the child is not reading any more
      }
    }
    for (std::size_t k = 1; k < watch.size(); ++k) {
      if (watch[k].revents == 0) continue;
      Fd& source = k == 1 ? output.read : errors.read;
      const ssize_t got = ::read(source.get(), buffer.data(), buffer.size());
      if (got > 0) {
        (k == 1 ? out : err).append(buffer.data(), static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        source.Close();
      }
    }
  }
  return fed;
}

// UTF-8 text as CP437 for the screen: '?' where the code page has no such
// character or the bytes are broken, a blank for control characters.
std::string Utf8ToCp437(std::string_view text) {
  std::string shown;
  for (std::size_t k = 0; k < text.size();) {
    const auto lead = static_cast<unsigned char>(text[k]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF8 ? 0
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 0;
    if (length == 0 || k + length > text.size()) {
      shown += '?';
      ++k;
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t n = 1; n < length; ++n) {
      c = (c << 6) | (static_cast<unsigned char>(text[k + n]) & 0x3Fu);
    }
    const int byte = c < 32 || c == 127 ? ' ' : UnicodeToCp437(c);
    shown += byte < 0 ? '?' : static_cast<char>(byte);
    k += length;
  }
  return shown;
}

// The first line of the child's message that is not blank, trimmed, ready for the screen.
std::string FirstLine(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\v\f";
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) continue;
    line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
    return Utf8ToCp437(line);
  }
  return {};
}

}  // namespace

std::optional<std::string> SpoolPage(std::string_view page) {
  const std::string text = Cp437ToUtf8(page);
  Pipe input, output, errors;
  if (!OpenPipe(input) || !OpenPipe(output) || !OpenPipe(errors)) {
    return SystemError("cannot start: ", errno);
  }

  pid_t child = 0;
  {
    const SpawnSetup setup(input.read.get(), output.write.get(), errors.write.get());
    char* argv[] = {const_cast<char*>(kSpooler), nullptr};
    const int failed =
        ::posix_spawnp(&child, kSpooler, setup.actions(), setup.attributes(), argv, environ);
    if (failed == ENOENT) return std::string(kSpooler) + ": command not found";
    if (failed != 0) return SystemError("cannot start: ", failed);
  }
  // Only the child keeps these ends, so end of file arrives when it is done.
  input.read.Close();
  output.write.Close();
  errors.write.Close();

  bool fed = false;
  std::string out, err;
  {
    const IgnoreSigpipe guard;
    fed = Exchange(text, input, output, errors, out, err);
  }

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return SystemError("lost track of the print job: ", errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    if (fed) return std::nullopt;
    return std::string(kSpooler) + " did not take the whole page";
  }
  if (std::string reason = FirstLine(err); !reason.empty()) return reason;
  if (std::string reason = FirstLine(out); !reason.empty()) return reason;
  if (WIFSIGNALED(status)) {
    return std::string(kSpooler) + " ended by signal " + std::to_string(WTERMSIG(status));
  }
  return std::string(kSpooler) + " ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace cnf

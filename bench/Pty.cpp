/*
 * Runs a program on a pseudo-terminal, reads its output in bursts that end at silence, answers the
 * terminal queries it sends, and stops and reaps it. Start forks with forkpty and makes the master
 * side non-blocking. ReadUntilIdle and Paste read it with poll and hand every chunk to Received.
 * Received keeps in unanswered_ any tail that may be an unfinished query and writes the answers to
 * complete ones through Write. Stop keeps draining output through ReadUntilIdle while it waits
 * after SIGTERM, then kills. Because reaped_ is set, a later Stop, such as the destructor's,
 * returns before closing the descriptor a second time.
 */
#include "Pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace bench {

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // tv_sec is widened to 64 bits before multiplying, so seconds times 10^9 cannot overflow.
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;

std::vector<char*> NullTerminated(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers point into strings, so they stay valid only while that vector lives unchanged.
  // exec takes char* const[], hence the cast.
  for (const auto& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// The answer a terminal gives to the question at the start of text, or nothing
// when text holds no question there; length: how many bytes the question has,
// 0 while text could still grow into one.
std::string Answer(std::string_view text, std::size_t& length) {
  // length > 0 gives the bytes to step over: a whole question, or 1 to skip an ESC that begins
  // none. length 0 means wait for more bytes.
  length = 0;
  // Primary device attributes asks ESC [ c or ESC [ 0 c. A lone "\x1b[" is a prefix of both, so it
  // waits.
  for (const std::string_view attributes : {"\x1b[c", "\x1b[0c"}) {
    if (text.starts_with(attributes)) {
      length = attributes.size();
      return "\x1b[?1;2c";  // a VT100 with advanced video
    }
    if (attributes.starts_with(text)) return {};
  }
  // DECRQM for a private mode has the form ESC [ ? digits $ p.
  constexpr std::string_view kMode = "\x1b[?";
  if (text.size() <= kMode.size()) {
    // Text no longer than "\x1b[?" waits if it can still grow into it, and skips the ESC
    // otherwise.
    if (!kMode.starts_with(text)) length = 1;
    return {};
  }
  if (!text.starts_with(kMode)) {
    length = 1;
    return {};
  }
  // For example, "\x1b[?1049$p" gives end = 7 at '$' and length 9, and is answered
  // "\x1b[?1049;2$y", where 2 means reset.
  const std::size_t end = text.find_first_not_of("0123456789", kMode.size());
  if (end == std::string_view::npos) return {};  // more digits may follow
  if (end == kMode.size() || text[end] != '$') {
    length = 1;
    return {};
  }
  // A '$' as the last byte so far waits for the 'p'.
  if (end + 1 == text.size()) return {};
  if (text[end + 1] != 'p') {
    length = 1;
    return {};
  }
  length = end + 2;
  return std::string(kMode) + std::string(text.substr(kMode.size(), end - kMode.size())) + ";2$y";
}

}  // namespace

void PtyChild::Received(std::string_view bytes) {
  unanswered_.append(bytes);
  std::string answers;
  std::size_t at = 0;
  // Bytes before the first ESC can never start a question and are dropped by the erase below.
  while ((at = unanswered_.find('\x1b', at)) != std::string::npos) {
    std::size_t length = 0;
    answers += Answer(std::string_view(unanswered_).substr(at), length);
    // For example, a read ending in "\x1b[?10" stops here and keeps it, so the next read's "49$p"
    // completes the question.
    if (length == 0) break;  // a question may be cut in two by a read: keep its start
    at += length;
  }
  unanswered_.erase(0, at == std::string::npos ? unanswered_.size() : at);
  // All answers from one chunk go back in a single write.
  if (!answers.empty()) Write(answers);
}

std::unique_ptr<PtyChild> PtyChild::Start(const std::vector<std::string>& argv,
                                          const std::vector<std::string>& env,
                                          const std::string& dir, int rows, int columns,
                                          std::string& error) {
  // Everything the child needs is prepared before the clock starts.
  std::vector<char*> args = NullTerminated(argv);
  std::vector<char*> envs = NullTerminated(env);
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  int fd = -1;

  // The clock starts before the fork, so fork and exec are timed too.
  const std::int64_t startNs = NowNs();
  const pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
  if (pid < 0) {
    error = std::string("forkpty: ") + std::strerror(errno);
    return nullptr;
  }
  if (pid == 0) {
    // The parent never reads these codes; it sees only a terminal that closes without a first
    // screen.
    if (chdir(dir.c_str()) != 0) _exit(126);
    execvpe(args[0], args.data(), envs.data());
    _exit(127);
  }
  // Non-blocking, so a read after poll cannot hang, and Write retries on EAGAIN.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);  // later children must not hold this terminal open
  return std::unique_ptr<PtyChild>(new PtyChild(pid, fd, startNs));
}

// With no grace, a child still running right after SIGTERM is killed at once.
PtyChild::~PtyChild() { Stop(0); }

Burst PtyChild::ReadUntilIdle(int firstByteMs, int idleMs, int limitMs, bool keep) {
  Burst burst;
  const std::int64_t begin = NowNs();
  char buffer[65536];
  for (;;) {
    const std::int64_t now = NowNs();
    std::int64_t deadline =
        burst.bytes == 0 ? begin + firstByteMs * kNsPerMs : burst.lastByteNs + idleMs * kNsPerMs;
    deadline = std::min(deadline, begin + limitMs * kNsPerMs);
    if (now >= deadline) break;
    pollfd ready{fd_, POLLIN, 0};
    // Rounded up, so a deadline less than a millisecond away does not make poll spin with a 0 ms
    // timeout.
    const int timeoutMs = static_cast<int>((deadline - now + kNsPerMs - 1) / kNsPerMs);
    const int polled = poll(&ready, 1, timeoutMs);
    if (polled < 0 && errno != EINTR) break;
    // A timeout or EINTR loops back, and the deadline check at the top ends the wait.
    if (polled <= 0) continue;
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got > 0) {
      burst.lastByteNs = NowNs();
      burst.bytes += static_cast<std::size_t>(got);
      if (keep) burst.data.append(buffer, static_cast<std::size_t>(got));
      Received(std::string_view(buffer, static_cast<std::size_t>(got)));
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      burst.ended = true;  // EIO: every holder of the terminal's other side is gone
      break;
    }
  }
  return burst;
}

bool PtyChild::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      // The descriptor is non-blocking, so a full terminal makes this loop spin until the child
      // reads.
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

Burst PtyChild::Paste(std::string_view bytes, int firstByteMs, int idleMs, int limitMs, bool keep) {
  Burst burst;
  char buffer[65536];
  const std::int64_t deadline = NowNs() + limitMs * kNsPerMs;
  // Output is read whenever POLLIN is set, so the program's echo cannot fill the terminal and
  // stall both sides. Bytes still unwritten after limitMs are dropped.
  while (!bytes.empty() && NowNs() < deadline) {
    pollfd ready{fd_, POLLIN | POLLOUT, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    if ((ready.revents & POLLIN) != 0) {
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got > 0) {
        burst.lastByteNs = NowNs();
        burst.bytes += static_cast<std::size_t>(got);
        if (keep) burst.data.append(buffer, static_cast<std::size_t>(got));
        Received(std::string_view(buffer, static_cast<std::size_t>(got)));
      }
    }
    if ((ready.revents & POLLOUT) != 0) {
      const ssize_t put = write(fd_, bytes.data(), std::min<std::size_t>(bytes.size(), 4096));
      if (put > 0) bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    if ((ready.revents & (POLLHUP | POLLERR)) != 0) break;
  }
  // This read has a limit of its own, so a paste can take up to twice limitMs in all.
  const Burst rest = ReadUntilIdle(firstByteMs, idleMs, limitMs, keep);
  burst.bytes += rest.bytes;
  burst.lastByteNs = std::max(burst.lastByteNs, rest.lastByteNs);
  burst.ended = rest.ended;
  burst.data += rest.data;
  return burst;
}

long PtyChild::PeakResidentKiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The line reads like "VmHWM:   1234 kB". stol skips the spaces and stops at " kB".
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

bool PtyChild::Stop(int graceMs) {
  if (reaped_) return true;
  kill(pid_, SIGTERM);
  const std::int64_t deadline = NowNs() + graceMs * kNsPerMs;
  int status = 0;
  for (;;) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      break;
    }
    if (NowNs() >= deadline) break;
    // The 10 ms reads keep the terminal drained while the child exits. Once it has closed, a 1 ms
    // sleep keeps the loop from spinning.
    if (ReadUntilIdle(10, 10, 10, false).ended) usleep(1000);
  }
  const bool byItself = reaped_;
  if (!reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    reaped_ = true;
  }
  // Reached once per child: reaped_ returns early on any later call, so the descriptor is closed
  // only here.
  close(fd_);
  return byItself;
}

}  // namespace bench

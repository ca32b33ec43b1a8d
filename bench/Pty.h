#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// Nanoseconds on CLOCK_MONOTONIC: immune to changes of the wall clock.
std::int64_t NowNs();

// What one wait for output saw: the bytes, when the last of them arrived, and
// whether the child closed the terminal (ended) meanwhile.
struct Burst {
  std::size_t bytes = 0;
  std::int64_t lastByteNs = 0;
  bool ended = false;
  std::string data;
};

// A program running on its own pseudo-terminal, its output read with poll().
// Like a terminal, it answers the questions the program asks about the
// terminal's modes (DECRQM: each mode reset) and attributes (a VT100's), so a
// program that waits for those answers before it ends is not timed waiting.
// The destructor stops and reaps it if Stop() was not called.
class PtyChild {
 public:
  // Starts argv (looked up in PATH) with exactly env, in folder dir, on a
  // terminal of rows x columns. The start time is taken just before the fork.
  static std::unique_ptr<PtyChild> Start(const std::vector<std::string>& argv,
                                         const std::vector<std::string>& env,
                                         const std::string& dir, int rows, int columns,
                                         std::string& error);
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  std::int64_t StartNs() const { return startNs_; }

  // Waits up to firstByteMs for output to begin, then reads until none has come
  // for idleMs (never longer than limitMs in all). keep: also return the bytes.
  Burst ReadUntilIdle(int firstByteMs, int idleMs, int limitMs, bool keep);

  bool Write(std::string_view bytes);
  // Writes bytes (a paste) while reading what the program answers meanwhile,
  // so neither side blocks, then reads until idle; the answer.
  Burst Paste(std::string_view bytes, int firstByteMs, int idleMs, int limitMs, bool keep);

  // VmHWM from /proc/PID/status in KiB, or -1 when it cannot be read.
  long PeakResidentKiB() const;

  // Sends SIGTERM, drains the terminal so the child never blocks writing its
  // goodbye, and reaps it; after graceMs it is killed. True when it ended by itself.
  bool Stop(int graceMs = 2000);

 private:
  PtyChild(pid_t pid, int fd, std::int64_t startNs) : pid_(pid), fd_(fd), startNs_(startNs) {}
  // Output read from the program: the answers to the questions it holds are written back.
  void Received(std::string_view bytes);
  pid_t pid_;
  int fd_;
  std::int64_t startNs_;
  bool reaped_ = false;
  std::string unanswered_;  // the end of the output so far that may begin a question
};

}  // namespace bench

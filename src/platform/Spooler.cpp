#include "platform/Spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/AbnormalEnd.h"
#include "platform/FileDescriptor.h"
#include "platform/WholeSeconds.h"
#include "text/CodePage437.h"

namespace cnf {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSpooler = "lp";
// What is kept of each of lp's outputs; the rest is read and dropped, so lp
// never blocks on a full pipe and memory stays bounded.
constexpr std::size_t kKeptOutput = 4096;
// How often the operator is asked while lp runs.
constexpr std::chrono::milliseconds kPollInterval{50};

struct Pipe {
  FileDescriptor read;
  FileDescriptor write;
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

// Sets a forked child apart from this program, as lp and the child that asks
// CUPS both run: the kernel ends it when this program ends, even by SIGKILL,
// which leaves no time to end it ourselves; a session of its own, so no
// controlling terminal (/dev/tty cannot be opened) and one process group
// holding it and whatever it starts; in, out and err as its standard streams
// and no other descriptor of ours but kept (-1 for none); its signal mask
// cleared. Signal handling is the caller's. A child whose parent has already
// ended ends at once. Every step is tried; returns 0, or the errno of the
// first that failed.
int DetachChild(pid_t parent, int in, int out, int err, int kept) {
  int error = 0;
  const auto step = [&error](bool done) {
    if (!done && error == 0) error = errno;
  };
  step(::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0);
  if (::getppid() != parent) ::_exit(127);  // the program ended before the child was tied to it
  step(::setsid() >= 0);
  step(::dup2(in, STDIN_FILENO) >= 0);
  step(::dup2(out, STDOUT_FILENO) >= 0);
  step(::dup2(err, STDERR_FILENO) >= 0);
  const auto first = static_cast<unsigned>(STDERR_FILENO + 1);
  if (kept < 0) {
    step(::close_range(first, ~0U, 0) == 0);
  } else {
    const auto keep = static_cast<unsigned>(kept);
    if (keep > first) step(::close_range(first, keep - 1, 0) == 0);
    step(::close_range(keep + 1, ~0U, 0) == 0);
  }
  sigset_t none;
  ::sigemptyset(&none);
  step(::sigprocmask(SIG_SETMASK, &none, nullptr) == 0);
  return error;
}

// Starts lp, set apart by DetachChild with the three pipes as its streams and
// SIGPIPE back to default whatever this program had set. Returns 0 with the
// child's pid, or the errno of a failed start.
int StartSpooler(int in, int out, int err, char* const argv[], pid_t& child) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The program has one thread, so the child is whole until exec.
    const int channel = ::fcntl(report[1], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    int error = 0;
    if (channel < 0 || ::sigaction(SIGPIPE, &byDefault, nullptr) != 0) {
      error = errno;
    } else {
      error = DetachChild(parent, in, out, err, channel);
    }
    if (error == 0) {
      ::execvp(argv[0], argv);
      error = errno;
    }
    (void)!::write(channel, &error, sizeof error);
    ::_exit(127);
  }
  const int forkError = pid < 0 ? errno : 0;
  ::close(report[1]);
  int error = forkError;
  if (pid > 0) {
    // Nothing comes through the channel when exec closed it: lp is running.
    ssize_t got = 0;
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof error)) error = 0;
    if (error != 0) {
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
  ::close(report[0]);
  if (error == 0) child = pid;
  return error;
}

Failure SystemError(std::string_view what, int error) {
  return {std::string(kSpooler) + ": " + std::string(what) + std::strerror(error), error};
}

// The lp running now, for EndPrintingNow; 0 when none.
volatile sig_atomic_t g_printing = 0;

// Ends the print under way, if any: lp's process group is killed. Done at an
// abnormal end of the run (a hang-up, a signal) while lp runs, since nothing
// else would end lp in its session.
void EndPrintingNow() {
  const pid_t lp = g_printing;
  if (lp <= 0) return;
  ::kill(-lp, SIGKILL);
  ::kill(lp, SIGKILL);
}

// The running lp: its process group is ended and lp reaped on every way out,
// so neither lp nor anything it started outlives the print.
class Job {
 public:
  explicit Job(pid_t pid) : pid_(pid) {
    AtAbnormalEnd(EndPrintingNow);
    g_printing = pid;
  }
  ~Job() {
    if (!reaped_) End(std::chrono::milliseconds(0));
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // True once lp has exited. It is left unreaped, so its process group id
  // cannot pass to another process before the group is ended.
  bool Exited() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
  }

  // SIGTERM to the group, SIGKILL after the grace; returns lp's status.
  int End(std::chrono::milliseconds grace) {
    ::kill(-pid_, SIGTERM);
    ::kill(pid_, SIGTERM);
    const auto giveUp = Clock::now() + grace;
    while (!Exited() && Clock::now() < giveUp) ::usleep(10'000);
    return Reap();
  }

  // Ends whatever is left in lp's group and collects lp's status.
  int Reap() {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);  // lp itself, even if it has left its group
    g_printing = 0;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return status;
  }

 private:
  pid_t pid_;
  bool reaped_ = false;
};

// The page going in and what comes out, over non-blocking pipes.
class Exchange {
 public:
  Exchange(std::string_view page, Pipe& input, Pipe& output, Pipe& errors)
      : page_(page), input_(input), output_(output), errors_(errors) {
    if (page_.empty()) input_.write.Close();
    for (const FileDescriptor* fd : {&input_.write, &output_.read, &errors_.read}) {
      if (fd->get() >= 0) ::fcntl(fd->get(), F_SETFL, O_NONBLOCK);
    }
  }

  // Waits up to timeout for a pipe to be ready and serves it.
  void Step(std::chrono::milliseconds timeout) {
    std::array<pollfd, 3> watch = {{{input_.write.get(), POLLOUT, 0},
                                    {output_.read.get(), POLLIN, 0},
                                    {errors_.read.get(), POLLIN, 0}}};
    if (::poll(watch.data(), watch.size(), static_cast<int>(timeout.count())) <= 0) return;
    if (watch[0].revents != 0) Feed();
    if (watch[1].revents != 0) Drain(output_.read, out);
    if (watch[2].revents != 0) Drain(errors_.read, err);
  }

  // What lp wrote before it exited, read without waiting and in a bounded
  // amount: a child of lp may still hold the pipes and write on.
  void Collect() {
    for (int round = 0; round < 16; ++round) {
      Drain(output_.read, out);
      Drain(errors_.read, err);
    }
  }

  bool Fed() const { return page_.empty(); }

  std::string out;
  std::string err;

 private:
  void Feed() {
    const ssize_t written = ::write(input_.write.get(), page_.data(), page_.size());
    if (written >= 0) {
      page_.remove_prefix(static_cast<std::size_t>(written));
      if (page_.empty()) input_.write.Close();
    } else if (errno != EINTR && errno != EAGAIN) {
      input_.write.Close();  // EPIPE: lp is not reading any more
    }
  }

  void Drain(FileDescriptor& source, std::string& kept) {
    if (source.get() < 0) return;
    const ssize_t got = ::read(source.get(), buffer_.data(), buffer_.size());
    if (got > 0) {
      const std::size_t room = kKeptOutput - std::min(kKeptOutput, kept.size());
      kept.append(buffer_.data(), std::min(room, static_cast<std::size_t>(got)));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      source.Close();
    }
  }

  std::string_view page_;
  Pipe& input_;
  Pipe& output_;
  Pipe& errors_;
  std::array<char, 4096> buffer_{};
};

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
    // lp speaks UTF-8; the screen shows a '?' for what code page 437 lacks, a blank
    // for a control character.
    std::string shown = ToCp437(line, Charset::kUtf8, Unconvertible::kQuestionMark).text;
    const auto control = [](char ch) {
      const auto b = static_cast<unsigned char>(ch);
      return b < 32 || b == 127;
    };
    std::replace_if(shown.begin(), shown.end(), control, ' ');
    return shown;
  }
  return {};
}

// lp and the options that lay the page out as it was written.
std::vector<std::string> SpoolerCommand(const PrintQueue& queue) {
  std::vector<std::string> words = {kSpooler};
  for (const std::string& option : LayoutOptions(queue)) {
    words.emplace_back("-o");
    words.emplace_back(option);
  }
  return words;
}

enum class Ending { kExited, kCancelled, kTimedOut };

// Serves the child's pipes until it exits, the operator cancels or the time
// limit passes; in the last two cases the child and its group are ended.
// The child's exit ends the wait, not the end of its output: a child of lp
// may hold the pipes open for ever.
Ending Await(Job& job, Exchange& exchange, const std::function<bool()>& cancelRequested,
             SpoolLimits limits) {
  const auto deadline = Clock::now() + limits.timeLimit;
  auto nextAsk = Clock::now();
  while (!job.Exited()) {
    const auto now = Clock::now();
    if (now >= nextAsk) {
      if (cancelRequested && cancelRequested()) {
        job.End(limits.grace);
        return Ending::kCancelled;
      }
      nextAsk = now + kPollInterval;
    }
    if (now >= deadline) {
      job.End(limits.grace);
      return Ending::kTimedOut;
    }
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(std::min(nextAsk, deadline) - Clock::now());
    exchange.Step(std::clamp(wait, std::chrono::milliseconds(0), kPollInterval));
  }
  exchange.Collect();
  return Ending::kExited;
}

// How the wait ended, as the print's result: the cancellation or timedOut
// fail; the child's own exit goes on.
Result<> AfterWait(Ending ending, std::string timedOut) {
  switch (ending) {
    case Ending::kCancelled:
      return Failure{std::string(kSpoolCancelled)};
    case Ending::kTimedOut:
      return Failure{std::move(timedOut)};
    case Ending::kExited:
      break;
  }
  return {};
}

// The forked child that asks CUPS, set apart as lp is, with every signal's
// handling back to default since it does not exec; its report goes out on
// its standard output. A step that fails to set it apart stops nothing.
[[noreturn]] void AskInChild(int report, pid_t parent) {
  for (int signo = 1; signo < NSIG; ++signo) ::signal(signo, SIG_DFL);
  const int null = ::open("/dev/null", O_RDWR);
  (void)DetachChild(parent, null, report, null, -1);
  ReportPrintQueue(STDOUT_FILENO);
}

}  // namespace

std::string QueueTimedOut(std::chrono::milliseconds timeLimit) {
  return "CUPS gave no answer about the printer within " + WholeSeconds(timeLimit) + ".";
}

Result<PrintQueue> AskPrintQueue(const std::function<bool()>& cancelRequested, SpoolLimits limits) {
  Pipe output;
  if (!OpenPipe(output)) return PrintQueue{};  // the print goes on without asking
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) return PrintQueue{};
  if (child == 0) AskInChild(output.write.get(), parent);
  Job job(child);
  output.write.Close();
  Pipe noInput, noErrors;
  Exchange exchange({}, noInput, output, noErrors);
  if (Result<> ended =
          AfterWait(Await(job, exchange, cancelRequested, limits), QueueTimedOut(limits.timeLimit));
      !ended) {
    return ended.failure();
  }
  job.Reap();
  return ParseQueueReport(exchange.out);
}

std::string SpoolTimedOut(std::chrono::milliseconds timeLimit) {
  return std::string(kSpooler) + " gave no answer within " + WholeSeconds(timeLimit) + ".";
}

Result<> SpoolPage(std::string_view page, const PrintQueue& queue,
                   const std::function<bool()>& cancelRequested, SpoolLimits limits) {
  const std::string text = Cp437ToUtf8(page);
  Pipe input, output, errors;
  if (!OpenPipe(input) || !OpenPipe(output) || !OpenPipe(errors)) {
    return SystemError("cannot start: ", errno);
  }

  pid_t child = 0;
  {
    std::vector<std::string> words = SpoolerCommand(queue);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int failed =
        StartSpooler(input.read.get(), output.write.get(), errors.write.get(), argv.data(), child);
    if (failed == ENOENT) return Failure{std::string(kSpooler) + ": command not found", failed};
    if (failed != 0) return SystemError("cannot start: ", failed);
  }
  Job job(child);
  // Only lp keeps these ends now.
  input.read.Close();
  output.write.Close();
  errors.write.Close();

  const IgnoreSigpipe guard;
  Exchange exchange(text, input, output, errors);
  if (Result<> ended =
          AfterWait(Await(job, exchange, cancelRequested, limits), SpoolTimedOut(limits.timeLimit));
      !ended) {
    return ended;
  }
  const int status = job.Reap();

  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    if (exchange.Fed()) return {};
    return Failure{std::string(kSpooler) + " did not take the whole page"};
  }
  // lp's own words would be "No default destination": the cause is elsewhere.
  if (queue.kind == PrintQueue::Kind::kNoScheduler) return Failure{std::string(kNoScheduler)};
  if (std::string reason = FirstLine(exchange.err); !reason.empty()) return Failure{reason};
  if (std::string reason = FirstLine(exchange.out); !reason.empty()) return Failure{reason};
  if (WIFSIGNALED(status)) {
    return Failure{std::string(kSpooler) + " ended by signal " + std::to_string(WTERMSIG(status))};
  }
  return Failure{std::string(kSpooler) + " ended with status " +
                 std::to_string(WEXITSTATUS(status))};
}

}  // namespace cnf

#include "terminal/Signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/AbnormalEnd.h"
#include "terminal/Tty.h"

namespace cnf {
namespace {

// Bytes the signal handlers write into the wake-up pipe.
constexpr char kWakeResize = 1;
constexpr char kWakeContinue = 2;

// Every signal whose default action ends the process: the terminal is put
// back before it does. (The real-time signals are added at run time.)
constexpr std::array kEndingSignals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                       SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                       SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                       SIGPROF, SIGPOLL, SIGPWR,    SIGSYS};

std::vector<int> EndingSignals() {
  std::vector<int> signals(kEndingSignals.begin(), kEndingSignals.end());
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) signals.push_back(signo);
  return signals;
}

// What the handlers may touch: plain data, set before they are installed.
volatile sig_atomic_t g_wakeFd = -1;
std::array<struct sigaction, _NSIG> g_previousActions;
std::array<bool, _NSIG> g_caught{};
struct sigaction g_previousResize;
struct sigaction g_previousContinue;
struct sigaction g_previousStop;

extern "C" void OnEndingSignal(int signo, siginfo_t* info, void*) {
  const int savedErrno = errno;
  tty::PutBack();
  RunAbnormalEndActions();
  if (signo > 0 && signo < _NSIG) ::sigaction(signo, &g_previousActions[signo], nullptr);
  // A real fault strikes again on return, now under the previous handler;
  // any other signal has to be sent again.
  const bool fault = signo == SIGSEGV || signo == SIGBUS || signo == SIGFPE || signo == SIGILL;
  if (!fault || info == nullptr || info->si_code <= 0) ::raise(signo);
  errno = savedErrno;
}

void Wake(char why) {
  const int savedErrno = errno;
  if (g_wakeFd >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(g_wakeFd, &why, 1);
  }
  errno = savedErrno;
}

extern "C" void OnResize(int) { Wake(kWakeResize); }
extern "C" void OnContinue(int) { Wake(kWakeContinue); }

// A stop asked for from outside (kill -TSTP): the terminal is put back, the
// program stops; on continuing, OnContinue has the terminal taken back.
extern "C" void OnStop(int) {
  const int savedErrno = errno;
  tty::PutBack();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(SIGTSTP);  // stops here until continued
  ::sigaction(SIGTSTP, &ours, nullptr);
  errno = savedErrno;
}

}  // namespace

Result<> SignalWatch::Start() {
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    return Failure{std::string("cannot make a pipe: ") + std::strerror(errno)};
  }
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];
  g_wakeFd = wakeWrite_;
  struct sigaction wakeUp {};
  sigemptyset(&wakeUp.sa_mask);
  wakeUp.sa_flags = SA_RESTART;
  wakeUp.sa_handler = OnResize;
  ::sigaction(SIGWINCH, &wakeUp, &g_previousResize);
  wakeUp.sa_handler = OnContinue;
  ::sigaction(SIGCONT, &wakeUp, &g_previousContinue);
  ::sigaction(SIGTSTP, nullptr, &g_previousStop);
  if (g_previousStop.sa_handler != SIG_IGN) {
    wakeUp.sa_handler = OnStop;
    ::sigaction(SIGTSTP, &wakeUp, nullptr);
  }
  struct sigaction ending {};
  ending.sa_sigaction = OnEndingSignal;
  sigemptyset(&ending.sa_mask);
  ending.sa_flags = SA_SIGINFO;
  for (const int signo : EndingSignals()) {
    ::sigaction(signo, nullptr, &g_previousActions[signo]);
    g_caught[signo] = g_previousActions[signo].sa_handler != SIG_IGN;
    if (g_caught[signo]) ::sigaction(signo, &ending, nullptr);
  }
  return {};
}

void SignalWatch::Stop() {
  if (wakeWrite_ < 0) return;
  for (const int signo : EndingSignals()) {
    if (g_caught[signo]) ::sigaction(signo, &g_previousActions[signo], nullptr);
    g_caught[signo] = false;
  }
  ::sigaction(SIGWINCH, &g_previousResize, nullptr);
  ::sigaction(SIGCONT, &g_previousContinue, nullptr);
  ::sigaction(SIGTSTP, &g_previousStop, nullptr);
  g_wakeFd = -1;
  ::close(wakeRead_);
  ::close(wakeWrite_);
  wakeRead_ = wakeWrite_ = -1;
}

bool SignalWatch::Drain() {
  bool continued = false;
  char drain[64];
  for (ssize_t got; (got = ::read(wakeRead_, drain, sizeof drain)) > 0;) {
    continued = continued || std::memchr(drain, kWakeContinue, static_cast<std::size_t>(got));
  }
  return continued;
}

}  // namespace cnf

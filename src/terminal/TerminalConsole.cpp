#include "terminal/TerminalConsole.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Keys.h"
#include "platform/FileDescriptor.h"
#include "platform/Spooler.h"
#include "terminal/KeyDecoder.h"
#include "terminal/Renderer.h"
#include "terminal/TerminalModes.h"
#include "text/CodePage437.h"

// Last: term.h defines capability names (columns, lines) as macros.
#include <curses.h>
#include <term.h>

namespace cnf {
namespace {

// The key that asks for the whole screen to be drawn again (Ctrl-L).
constexpr std::string_view kRepaintKey = "\x0c";
// The key that leaves while the terminal is too small to show the screen (Ctrl-C):
// a terminal that cannot grow (a serial terminal of 24 rows) must not trap anyone.
constexpr std::string_view kLeaveKey = "\x03";
constexpr std::string_view kLeftTooSmall =
    "cnf-qx21: left with Ctrl-C while the terminal was smaller than 80 x 25; nothing was "
    "saved\n";

// How long after start the terminal's answers to the questions about its
// modes are awaited when the program leaves before they came.
constexpr std::chrono::milliseconds kAnswerWait{1000};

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

// What the signal handlers may touch: plain data, prepared while the terminal
// is taken over, so a handler needs nothing but write(), tcsetattr() and sigaction().
char g_restoreBytes[1024];
std::size_t g_restoreLength = 0;
struct termios g_savedTermios;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_wakeFd = -1;
std::array<struct sigaction, _NSIG> g_previousActions;
std::array<bool, _NSIG> g_caught{};
struct sigaction g_previousResize;
struct sigaction g_previousContinue;
struct sigaction g_previousStop;

// Output to the terminal; what cannot be written is lost with the terminal.
void WriteOut(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }

// The bytes the signal handlers write to put the terminal back; no signal
// sees them half copied.
void SetRestoreBytes(std::string_view bytes) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &previous);
  g_restoreLength = std::min(bytes.size(), sizeof g_restoreBytes);
  std::memcpy(g_restoreBytes, bytes.data(), g_restoreLength);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void PutTerminalBack() {
  if (!g_armed) return;
  g_armed = 0;
  // Line mode first: once the normal screen is seen, the terminal is whole.
  ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
  WriteAll(STDOUT_FILENO, std::string_view(g_restoreBytes, g_restoreLength));
}

extern "C" void OnEndingSignal(int signo, siginfo_t* info, void*) {
  const int savedErrno = errno;
  PutTerminalBack();
  EndPrintingNow();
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
  PutTerminalBack();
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

// A terminfo string, or empty when the terminal lacks it.
std::string Capability(const char* name) {
  const char* value = ::tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// One side of the terminal's size where the kernel knows none (0: a serial
// line, a pseudo-terminal nobody sized): as curses takes it, from the
// environment (LINES, COLUMNS), then from terminfo, then 24 x 80.
int SizeWithoutKernel(const char* variable, int terminfo, int fallback) {
  if (const char* value = std::getenv(variable)) {
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    if (end != value && *end == '\0' && number > 0 && number <= 9999)
      return static_cast<int>(number);
  }
  return terminfo > 0 ? terminfo : fallback;
}

TerminalCapabilities ReadCapabilities(const std::string& term) {
  TerminalCapabilities caps;
  caps.term = term;
  for (const StringCapability& capability : StringCapabilities()) {
    caps.*capability.field = WithoutPadding(Capability(capability.name));
  }
  caps.autoMargins = ::tigetflag("am") > 0;
  caps.newlineGlitch = ::tigetflag("xenl") > 0;
  caps.backColourErase = ::tigetflag("bce") > 0;
  caps.moveInStandout = ::tigetflag("msgr") > 0;
  caps.colours = ::tigetnum("colors");
  const char* noColour = std::getenv("NO_COLOR");
  caps.noColour = noColour != nullptr && *noColour != '\0';
  caps.utf8 = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
  return caps;
}

}  // namespace

struct TerminalConsole::State {
  using Clock = KeyDecoder::Clock;

  bool open = false;
  int wakeRead = -1;
  int wakeWrite = -1;
  KeyDecoder decoder;
  std::optional<Renderer> renderer;
  // On after the terminal is taken over and after a stop; put back as found
  // on every way out (restore before exec, ending signals, a stop).
  TerminalModes modes;
  Clock::time_point askedAt;  // when the terminal was asked about its modes
  struct termios raw {};
  bool tooSmall = false;
  int height = kRows;
  int width = kColumns;
  int terminfoLines = -1;  // the size terminfo gives, for a terminal whose kernel gives none
  int terminfoColumns = -1;
  bool bellPending = false;
  std::string lookahead;  // a key decoded early, to know whether more keys wait

  std::string NextKey(const Surface& surface, const Cursor& cursor, bool wait);
  std::string TakeKey();
  void TakeReport(const std::string& report);
  void AwaitAnswers();
  bool KeyWaiting();
  void ReadInput();
  void Render(const Surface& surface, const Cursor& cursor);
  void Resized();
  void Continued();
  void Repaint();
  [[noreturn]] void TerminalLost();
};

// The next decoded key the screen may act on: Ctrl-L is answered here, and
// keys typed while the screen is not shown (terminal too small) are dropped.
std::string TerminalConsole::State::TakeKey() {
  if (!lookahead.empty()) return std::exchange(lookahead, {});
  for (;;) {
    std::string key = decoder.Next(Clock::now());
    if (key.empty()) return key;
    if (key::IsReport(key)) {
      TakeReport(key);
    } else if (key == kRepaintKey) {
      Repaint();
    } else if (!tooSmall) {
      return key;
    } else if (key == kLeaveKey) {
      EndPrintingNow();
      AwaitAnswers();
      PutTerminalBack();
      WriteAll(STDERR_FILENO, kLeftTooSmall);
      std::_Exit(1);
    }
  }
}

// An answer of the terminal: what a way out puts back may change with it.
void TerminalConsole::State::TakeReport(const std::string& report) {
  if (modes.Take(key::ReportText(report))) SetRestoreBytes(renderer->Finish() + modes.Off());
}

// Before the terminal is given back, the answers still due are read, so that
// none reaches the shell or QX as typed keys; keys typed meanwhile are dropped.
void TerminalConsole::State::AwaitAnswers() {
  while (modes.Awaiting()) {
    for (std::string key; !(key = decoder.Next(Clock::now())).empty();) {
      if (key::IsReport(key)) TakeReport(key);
    }
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(askedAt + kAnswerWait - Clock::now());
    if (!modes.Awaiting() || left.count() <= 0) return;
    struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(std::min<long>(left.count(), 10)));
    if (ready < 0 && errno != EINTR) return;
    if (ready <= 0) continue;
    char bytes[256];
    const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (got <= 0) return;
    decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), Clock::now());
  }
}

// Whether a key is typed ahead, already read or waiting on the terminal.
bool TerminalConsole::State::KeyWaiting() {
  if (lookahead.empty()) lookahead = TakeKey();
  if (lookahead.empty()) {
    struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
    if (::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadInput();
    lookahead = TakeKey();
  }
  return !lookahead.empty();
}

void TerminalConsole::State::ReadInput() {
  char bytes[4096];
  const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (got > 0) {
    decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), Clock::now());
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    TerminalLost();
  }
}

std::string TerminalConsole::State::NextKey(const Surface& surface, const Cursor& cursor,
                                            bool wait) {
  if (!open) return {};
  for (;;) {
    std::string key = TakeKey();
    if (!key.empty()) return key;
    Render(surface, cursor);

    int timeout = wait ? -1 : 0;
    if (const auto deadline = decoder.Deadline(); wait && deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    if (::poll(fds, 2, timeout) < 0) {
      if (errno == EINTR) continue;
      TerminalLost();
    }
    if ((fds[1].revents & POLLIN) != 0) {
      char drain[64];
      bool continued = false;
      for (ssize_t got; (got = ::read(wakeRead, drain, sizeof drain)) > 0;) {
        continued = continued || std::memchr(drain, kWakeContinue, static_cast<std::size_t>(got));
      }
      if (continued) Continued();
      Resized();
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadInput();
    if (!wait) return TakeKey();
  }
}

// The terminal is gone (hung up, closed): nobody is left to answer.
void TerminalConsole::State::TerminalLost() {
  EndPrintingNow();
  g_armed = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
  std::_Exit(1);
}

void TerminalConsole::State::Render(const Surface& surface, const Cursor& cursor) {
  std::string out;
  if (!tooSmall) out = renderer->Update(surface, cursor);
  if (bellPending) out += renderer->Bell();  // one bell however many keys were refused
  bellPending = false;
  WriteOut(out);
}

void TerminalConsole::State::Resized() {
  struct winsize size {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = {};
  height = size.ws_row > 0 ? size.ws_row : SizeWithoutKernel("LINES", terminfoLines, 24);
  width = size.ws_col > 0 ? size.ws_col : SizeWithoutKernel("COLUMNS", terminfoColumns, 80);
  tooSmall = height < kRows || width < kColumns;
  renderer->SetTerminalSize(height, width);
  renderer->Invalidate();
  // The next render draws the whole surface; a terminal too small gets the message now.
  if (tooSmall) WriteOut(renderer->SizeNotice(height, width));
}

// Back from a stop: whoever had the terminal meanwhile changed its modes and screen.
void TerminalConsole::State::Continued() {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  WriteOut(renderer->Start() + modes.On());
  g_armed = 1;
}

void TerminalConsole::State::Repaint() {
  renderer->Invalidate();
  if (tooSmall) WriteOut(renderer->SizeNotice(height, width));
}

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>()) {}
TerminalConsole::~TerminalConsole() { Restore(); }

Result<std::unique_ptr<TerminalConsole>> TerminalConsole::Open() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    return Failure{"standard input and output must be a terminal"};
  }
  if (::tcgetattr(STDIN_FILENO, &g_savedTermios) != 0) {
    return Failure{std::string("cannot read the terminal settings: ") + std::strerror(errno)};
  }
  const char* termName = std::getenv("TERM");
  const std::string term = termName != nullptr ? termName : "";
  if (term.empty()) {
    return Failure{"the TERM environment variable is not set"};
  }
  int status = 0;
  if (::setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) {
    return Failure{"cannot use the terminal type '" + term + "' (is TERM set right?)"};
  }
  const TerminalCapabilities caps = ReadCapabilities(term);
  const int terminfoLines = ::tigetnum("lines");
  const int terminfoColumns = ::tigetnum("cols");
  std::vector<KeyDecoder::Binding> bindings;
  for (const auto& capability : KeyDecoder::TerminfoKeys()) {
    std::string bytes = Capability(capability.name);
    if (!bytes.empty()) bindings.push_back({std::move(bytes), capability.key});
  }
  ::del_curterm(cur_term);
  if (caps.cup.empty()) {
    return Failure{"the terminal type '" + term + "' cannot place the cursor"};
  }

  std::unique_ptr<TerminalConsole> console(new TerminalConsole());
  State& s = *console->state_;
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    return Failure{std::string("cannot make a pipe: ") + std::strerror(errno)};
  }
  s.wakeRead = wake[0];
  s.wakeWrite = wake[1];
  s.terminfoLines = terminfoLines;
  s.terminfoColumns = terminfoColumns;
  // CNF_MOUSE=0 leaves the mouse to the terminal (selecting, pasting).
  const char* mouse = std::getenv("CNF_MOUSE");
  s.modes = ModesFor(term, mouse == nullptr || std::string_view(mouse) != "0");
  s.decoder = KeyDecoder(bindings, KeyDecoder::EscapeWaitFrom(std::getenv("ESCDELAY")));
  TerminalProfile profile(caps);
  if (caps.utf8) {
    for (int ch = 0; ch < 256; ++ch) {
      const auto byte = static_cast<unsigned char>(ch);
      if (::wcwidth(static_cast<wchar_t>(Cp437ToUnicode(byte))) != 1) {
        profile.ReplaceWithQuestionMark(byte);
      }
    }
  }
  s.renderer.emplace(caps, std::move(profile));

  SetRestoreBytes(s.renderer->Finish() + s.modes.Off());

  g_wakeFd = s.wakeWrite;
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
    // A signal ignored by whoever started us (nohup) stays ignored.
    g_caught[signo] = g_previousActions[signo].sa_handler != SIG_IGN;
    if (g_caught[signo]) ::sigaction(signo, &ending, nullptr);
  }

  // Every byte as typed: no flow control (Ctrl-S, Ctrl-Q), no signals (Ctrl-C,
  // Ctrl-Z), no literal-next (Ctrl-V), no CR/NL translation, all eight bits;
  // output exactly as written.
  s.raw = g_savedTermios;
  s.raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT |
                                          PARMRK | INPCK);
  s.raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  s.raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  s.raw.c_cflag = (s.raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  s.raw.c_cc[VMIN] = 1;
  s.raw.c_cc[VTIME] = 0;
  // Keys typed before the first screen are dropped: they would act on a screen
  // nobody has seen (R deletes the settings file).
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &s.raw);
  s.open = true;
  g_armed = 1;
  WriteOut(s.renderer->Start() + s.modes.Start());
  s.askedAt = State::Clock::now();

  s.Resized();  // a terminal too small from the start gets the size message at once
  return console;
}

void TerminalConsole::Restore() {
  State& s = *state_;
  if (s.open) {
    s.AwaitAnswers();
    s.open = false;
    g_armed = 0;
    WriteOut(s.renderer->Finish() + s.modes.Off());
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
  }
  if (s.wakeWrite >= 0) {
    for (const int signo : EndingSignals()) {
      if (g_caught[signo]) ::sigaction(signo, &g_previousActions[signo], nullptr);
      g_caught[signo] = false;
    }
    ::sigaction(SIGWINCH, &g_previousResize, nullptr);
    ::sigaction(SIGCONT, &g_previousContinue, nullptr);
    ::sigaction(SIGTSTP, &g_previousStop, nullptr);
    g_wakeFd = -1;
    ::close(s.wakeRead);
    ::close(s.wakeWrite);
    s.wakeRead = s.wakeWrite = -1;
  }
}

std::string TerminalConsole::ReadInput() { return state_->NextKey(surface_, cursor_, true); }
std::string TerminalConsole::PollInput() { return state_->NextKey(surface_, cursor_, false); }

void TerminalConsole::Present() {
  if (state_->open) state_->Render(surface_, cursor_);
}

void TerminalConsole::Bell() {
  if (state_->open) state_->bellPending = true;
}

// The terminal has only the bell for a tone. Refused keys typed ahead ring
// once, with the update after the last of them.
void TerminalConsole::Tone(int, int) {
  if (!state_->open) return;
  state_->bellPending = true;
  if (!state_->KeyWaiting()) state_->Render(surface_, cursor_);
}

}  // namespace cnf

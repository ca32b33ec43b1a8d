#include "terminal/TerminalConsole.h"

#include <poll.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/AbnormalEnd.h"
#include "platform/FileDescriptor.h"
#include "terminal/KeyDecoder.h"
#include "terminal/Renderer.h"
#include "terminal/Signals.h"
#include "terminal/TerminalModes.h"
#include "terminal/TerminalSize.h"
#include "terminal/Terminfo.h"
#include "terminal/Tty.h"
#include "text/CodePage437.h"

namespace cnf {
namespace {

// The key that asks for the whole screen to be drawn again (Ctrl-L).
const Key kRepaintKey('\x0c');
// The key that leaves while the terminal is too small to show the screen (Ctrl-C):
// a terminal that cannot grow (a serial terminal of 24 rows) must not trap anyone.
const Key kLeaveKey('\x03');
constexpr std::string_view kLeftTooSmall =
    "cnf-qx21: left with Ctrl-C while the terminal was smaller than 80 x 25; nothing was "
    "saved\n";

// How long after start the terminal's answers to the questions about its
// modes are awaited when the program leaves before they came.
constexpr std::chrono::milliseconds kAnswerWait{1000};

// Output to the terminal; what cannot be written is lost with the terminal.
void WriteOut(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }

}  // namespace

struct TerminalConsole::State {
  using Clock = KeyDecoder::Clock;

  bool open = false;
  SignalWatch signals;
  KeyDecoder decoder;
  std::optional<Renderer> renderer;
  // On after the terminal is taken over and after a stop; put back as found
  // on every way out (restore before exec, ending signals, a stop).
  TerminalModes modes;
  Clock::time_point askedAt;  // when the terminal was asked about its modes
  bool tooSmall = false;
  int height = kRows;
  int width = kColumns;
  int terminfoLines = -1;  // the size terminfo gives, for a terminal whose kernel gives none
  int terminfoColumns = -1;
  bool bellPending = false;
  Key lookahead;  // a key decoded early, to know whether more keys wait

  Key NextKey(const Surface& surface, const Cursor& cursor, bool wait);
  Key TakeKey();
  void TakeReport(const Key& report);
  void AwaitAnswers();
  std::string RestoreBytes();
  void ReadAhead();
  void ReadInput();
  void Render(const Surface& surface, const Cursor& cursor);
  void Resized();
  void Continued();
  void Repaint();
  [[noreturn]] void TerminalLost();
};

// The next decoded key the screen may act on: Ctrl-L is answered here, and
// keys typed while the screen is not shown (terminal too small) are dropped.
Key TerminalConsole::State::TakeKey() {
  if (!lookahead.Empty()) return std::exchange(lookahead, {});
  for (;;) {
    Key key = decoder.Next(Clock::now());
    if (key.Empty()) return key;
    if (key.IsReport()) {
      TakeReport(key);
    } else if (key == kRepaintKey) {
      Repaint();
    } else if (!tooSmall) {
      return key;
    } else if (key == kLeaveKey) {
      RunAbnormalEndActions();
      AwaitAnswers();
      tty::PutBack();
      WriteAll(STDERR_FILENO, kLeftTooSmall);
      std::_Exit(1);
    }
  }
}

// An answer of the terminal: what a way out puts back may change with it.
void TerminalConsole::State::TakeReport(const Key& report) {
  if (modes.Take(report.Text())) tty::SetRestoreBytes(RestoreBytes());
}

// What gives the terminal back as found: the screen left, the modes put back.
std::string TerminalConsole::State::RestoreBytes() { return renderer->Finish() + modes.Off(); }

// Before the terminal is given back, the answers still due are read, so that
// none reaches the shell or QX as typed keys; keys typed meanwhile are dropped.
void TerminalConsole::State::AwaitAnswers() {
  while (modes.Awaiting()) {
    for (Key key; !(key = decoder.Next(Clock::now())).Empty();) {
      if (key.IsReport()) TakeReport(key);
    }
    const Clock::time_point end = askedAt + kAnswerWait;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    if (!modes.Awaiting() || left.count() <= 0) return;
    // Bytes still pending in the decoder are looked at again when their wait ends.
    const Clock::time_point until = std::min(end, decoder.Deadline().value_or(end));
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(std::max<long>(wait.count(), 0)));
    if (ready < 0 && errno != EINTR) return;
    if (ready <= 0) continue;
    char bytes[256];
    const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (got <= 0) return;
    decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), Clock::now());
  }
}

// Takes a key typed ahead, already read or waiting on the terminal, into the
// lookahead: the next key read finds it without an update in between.
void TerminalConsole::State::ReadAhead() {
  if (lookahead.Empty()) lookahead = TakeKey();
  if (lookahead.Empty()) {
    struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
    if (::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadInput();
    lookahead = TakeKey();
  }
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

Key TerminalConsole::State::NextKey(const Surface& surface, const Cursor& cursor, bool wait) {
  if (!open) return {};
  for (;;) {
    Key key = TakeKey();
    if (!key.Empty()) return key;
    Render(surface, cursor);

    int timeout = wait ? -1 : 0;
    if (const auto deadline = decoder.Deadline(); wait && deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals.Fd(), POLLIN, 0}};
    if (::poll(fds, 2, timeout) < 0) {
      if (errno == EINTR) continue;
      TerminalLost();
    }
    if ((fds[1].revents & POLLIN) != 0) {
      if (signals.Drain()) Continued();
      Resized();
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadInput();
    if (!wait) return TakeKey();
  }
}

// The terminal is gone (hung up, closed): nobody is left to answer.
void TerminalConsole::State::TerminalLost() {
  RunAbnormalEndActions();
  tty::Arm(false);
  tty::LineMode();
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
  const TerminalSize size = CurrentTerminalSize(terminfoLines, terminfoColumns);
  height = size.rows;
  width = size.columns;
  tooSmall = height < kRows || width < kColumns;
  renderer->SetTerminalSize(height, width);
  renderer->Invalidate();
  // The next render draws the whole surface; a terminal too small gets the message now.
  if (tooSmall) WriteOut(renderer->SizeNotice(height, width));
}

// Back from a stop: whoever had the terminal meanwhile changed its modes and screen.
void TerminalConsole::State::Continued() {
  tty::EnterRaw(false);
  WriteOut(renderer->Start() + modes.On());
  tty::Arm(true);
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
  if (Result<> found = tty::SaveFound(); !found) return found.failure();
  const char* termName = std::getenv("TERM");
  const std::string term = termName != nullptr ? termName : "";
  if (term.empty()) {
    return Failure{"the TERM environment variable is not set"};
  }
  Result<TerminfoEntry> terminfo = ReadTerminfo(term);
  if (!terminfo) return terminfo.failure();
  const TerminalCapabilities& caps = terminfo->caps;

  std::unique_ptr<TerminalConsole> console(new TerminalConsole());
  State& s = *console->state_;
  s.terminfoLines = terminfo->height;
  s.terminfoColumns = terminfo->width;
  // CNF_MOUSE=0 leaves the mouse to the terminal (selecting, pasting).
  const char* mouse = std::getenv("CNF_MOUSE");
  s.modes = ModesFor(term, mouse == nullptr || std::string_view(mouse) != "0");
  s.decoder = KeyDecoder(terminfo->keys, KeyDecoder::EscapeWaitFrom(std::getenv("ESCDELAY")));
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
  tty::SetRestoreBytes(s.RestoreBytes());
  if (Result<> watching = s.signals.Start(); !watching) return watching.failure();

  // Keys typed before the first screen are dropped: they would act on a screen
  // nobody has seen (R deletes the settings file).
  tty::EnterRaw(true);
  s.open = true;
  tty::Arm(true);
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
    tty::Arm(false);
    WriteOut(s.RestoreBytes());
    tty::LineMode();
  }
  s.signals.Stop();
}

Key TerminalConsole::ReadInput() { return state_->NextKey(surface_, cursor_, true); }
Key TerminalConsole::PollInput() { return state_->NextKey(surface_, cursor_, false); }

void TerminalConsole::Present() {
  if (state_->open) state_->Render(surface_, cursor_);
}

void TerminalConsole::Bell() {
  if (state_->open) state_->bellPending = true;
}

// The terminal has only the bell for a tone: it goes out with the next update.
// Keys typed ahead are read first, so refused keys of one burst ring once.
void TerminalConsole::Tone(int, int) {
  if (!state_->open) return;
  state_->bellPending = true;
  state_->ReadAhead();
}

}  // namespace cnf

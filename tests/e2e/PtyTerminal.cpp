/*
 * Runs a program on a pseudo-terminal and feeds all it prints into a libvterm screen, so that
 * tests can send keys and read back text, colours, attributes and the cursor. The constructor
 * forks the child with an environment of its own and wires vterm up: property changes and bells
 * land in props_, and vterm's answers to the program's queries are written back to master_. Pump
 * is the only reader of the pty; Send, WaitUntil, WaitQuiet and WaitExit all call it, so output
 * keeps flowing. Screen readers take 1-based rows and columns.
 */
#include "e2e/PtyTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "text/CodePage437.h"

namespace cnf::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Keeps the alternate screen, cursor visibility and cursor shape in the TerminalProps given as
// user data; other properties are ignored, and returning 1 tells vterm each was handled.
int OnSetTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto& props = *static_cast<TerminalProps*>(user);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN:
      props.altScreen = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      props.cursorVisible = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORSHAPE:
      props.cursorShape = value->number;
      break;
    default:
      break;
  }
  return 1;
}

int OnBell(void* user) {
  ++static_cast<TerminalProps*>(user)->bells;
  return 1;
}

// Only the property and bell slots are filled; the other screen callbacks stay null.
const VTermScreenCallbacks kCallbacks = {nullptr, nullptr, nullptr, OnSetTermProp,
                                         OnBell,  nullptr, nullptr, nullptr};

// The terminal's answers to the program's queries go back to the program.
void OnTerminalOutput(const char* bytes, size_t length, void* user) {
  // Loops over partial writes; an error or a zero write drops the rest of the answer.
  const int fd = *static_cast<int*>(user);
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

// Converts the 1-based position used by the tests to vterm's 0-based one.
VTermScreenCell CellAt(VTermScreen* screen, int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

// Gives -1 for the default colour, the palette index for an indexed one, and -2 for a colour given
// as RGB.
int PaletteIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

}  // namespace

PtyTerminal::PtyTerminal(const PtyOptions& options) {
  std::vector<std::string> environment = {"TERM=" + options.term, "PATH=/usr/bin:/bin",
                                          "LANG=C.UTF-8", "HOME=" + options.folder};
  // Sanitizer settings of the test process are passed on, so a sanitized child behaves as the test
  // runner does.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  }
  for (const std::string& entry : options.environment) {
    // The name keeps its '=', so "PATH=/x" replaces "PATH=/usr/bin:/bin" but leaves a "PATHX="
    // entry alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    environment.push_back(entry);
  }
  // These pointers go into the strings of environment, which is not changed again before execve
  // uses them.
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = options.program;
  std::vector<std::string> words = options.arguments;
  std::vector<char*> argv = {program.data()};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // An all-zero window size is used unless options.sized is set.
  struct winsize size {};
  if (options.sized) {
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
  }
  child_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) throw std::runtime_error("forkpty failed");
  if (child_ == 0) {
    // In the child: core dumps are turned off, and a failed chdir or execve ends it with 125.
    const struct rlimit noCore { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (::chdir(options.folder.c_str()) != 0) ::_exit(125);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(125);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

  // The screen takes options.rows and options.columns even when the pty was not given a size.
  vterm_ = vterm_new(options.rows, options.columns);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, OnTerminalOutput, &master_);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, &props_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  // options.found goes onto the screen before any output of the child.
  vterm_input_write(vterm_, options.found.data(), options.found.size());
}

PtyTerminal::~PtyTerminal() {
  // Kills and reaps the child only when WaitExit never collected its status.
  if (!status_) {
    ::kill(child_, SIGKILL);
    int status = 0;
    ::waitpid(child_, &status, 0);
  }
  ::close(master_);
  vterm_free(vterm_);
}

void PtyTerminal::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    // The master is non-blocking; when the pty is full, reading the program's output lets it go on
    // and take in more input.
    if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      Pump(1ms);
      continue;
    }
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Reads until read returns nothing more, keeping the raw bytes in output_ and feeding them to
// vterm; true only when some bytes came.
bool PtyTerminal::Pump(std::chrono::milliseconds timeout) {
  struct pollfd fd = {master_, POLLIN, 0};
  if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
  bool any = false;
  char bytes[4096];
  for (;;) {
    const ssize_t got = ::read(master_, bytes, sizeof bytes);
    if (got <= 0) break;  // EAGAIN: all read; EIO: the program's side is closed
    output_.append(bytes, static_cast<std::size_t>(got));
    vterm_input_write(vterm_, bytes, static_cast<size_t>(got));
    any = true;
  }
  if (!any && (fd.revents & (POLLHUP | POLLERR)) != 0) {
    // Nothing more will come; do not spin on the hang-up.
    ::poll(nullptr, 0, static_cast<int>(std::min(timeout, 5ms).count()));
  }
  return any;
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  // The condition is checked before any reading, so one already met returns at once; each pass
  // waits at most 20ms.
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    Pump(std::min(left, 20ms));
  }
  return true;
}

bool PtyTerminal::WaitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  auto lastOutput = Clock::now();
  // True once no output has come for a whole quiet span, for example 100ms of silence within a
  // one-second timeout; false if output keeps coming until the end.
  while (Clock::now() - lastOutput < quiet) {
    if (Clock::now() >= end) return false;
    if (Pump(5ms)) lastOutput = Clock::now();
  }
  return true;
}

std::string PtyTerminal::Text(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    const VTermScreenCell cell = CellAt(screen_, row, c);
    // An empty cell reads as a blank, and only the first code point of a cell is kept.
    AppendUtf8(text, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
  }
  return text;
}

std::string PtyTerminal::Row(int row) const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  return Text(row, 1, columns);
}

std::string PtyTerminal::ScreenText() const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    std::string line = Row(row);
    // A row of blanks becomes empty: npos plus one is zero, and erase clears it all.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

int PtyTerminal::Foreground(int row, int column) const {
  return PaletteIndex(CellAt(screen_, row, column).fg, true);
}

int PtyTerminal::Background(int row, int column) const {
  return PaletteIndex(CellAt(screen_, row, column).bg, false);
}

bool PtyTerminal::Bold(int row, int column) const {
  return CellAt(screen_, row, column).attrs.bold != 0;
}

bool PtyTerminal::Reverse(int row, int column) const {
  return CellAt(screen_, row, column).attrs.reverse != 0;
}

bool PtyTerminal::Blink(int row, int column) const {
  return CellAt(screen_, row, column).attrs.blink != 0;
}

int PtyTerminal::CursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int PtyTerminal::CursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

struct termios PtyTerminal::Settings() const {
  struct termios settings {};
  ::tcgetattr(master_, &settings);
  return settings;
}

void PtyTerminal::SetSettings(const struct termios& settings) {
  ::tcsetattr(master_, TCSANOW, &settings);
}

void PtyTerminal::Resize(int rows, int columns) {
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // vterm is resized first, so output drawn for the new size after the signal lands on a screen of
  // that size.
  vterm_set_size(vterm_, rows, columns);
  ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
}

void PtyTerminal::Signal(int signo) { ::kill(child_, signo); }

std::optional<int> PtyTerminal::WaitExit(std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (!status_) {
    int status = 0;
    // WNOHANG lets the loop go on reading while it waits; once collected, the status is kept and
    // returned by every later call.
    if (::waitpid(child_, &status, WNOHANG) == child_) {
      status_ = status;
      break;
    }
    if (Clock::now() >= end) return std::nullopt;
    Pump(5ms);  // keep reading, or a full pseudo-terminal would stall the program
  }
  // Drains what the program wrote before it ended, until a 20ms wait brings nothing.
  while (Pump(20ms)) {
  }
  return status_;
}

}  // namespace cnf::e2e

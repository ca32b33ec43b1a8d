#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace cnf::e2e {

using namespace std::chrono_literals;

struct PtyOptions {
  std::string program;  // the binary to run
  std::vector<std::string> arguments;
  std::string folder;  // its working folder
  std::string term = "xterm-256color";
  int rows = 25;
  int columns = 80;
  bool sized = true;  // false: the kernel's size of the pty stays 0 x 0 (a serial line)
  std::vector<std::string> environment;  // "NAME=value", on top of a small clean environment
  std::string found;  // bytes the emulator takes before the program's: the state it finds
};

// What the terminal was told besides the cells, kept by libvterm's callbacks.
struct TerminalProps {
  bool altScreen = false;
  bool cursorVisible = true;
  int cursorShape = 1;  // libvterm starts with a block
  int bells = 0;
};

// A program running on a pseudo-terminal whose output feeds a libvterm screen,
// so tests see what a user would: cell text, colours, attributes and the cursor.
// Rows and columns are 1-based, as on the program's own screen.
class PtyTerminal {
 public:
  explicit PtyTerminal(const PtyOptions& options);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  void Send(std::string_view bytes);
  // Reads output until done() holds; false when the timeout came first.
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s);
  // Reads output until none came for quiet; false when the timeout came first.
  bool WaitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout = 5s);

  // The text of length cells from (row, column), as UTF-8; an empty cell reads as a blank.
  std::string Text(int row, int column, int length = 1) const;
  std::string Row(int row) const;
  // Every row with its trailing blanks cut, one per line: for failure messages and searches.
  std::string ScreenText() const;
  // Palette index of the cell's colours; -1 for the terminal's default colour.
  int Foreground(int row, int column) const;
  int Background(int row, int column) const;
  bool Bold(int row, int column) const;
  bool Reverse(int row, int column) const;
  bool Blink(int row, int column) const;

  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return props_.cursorVisible; }
  int CursorShape() const { return props_.cursorShape; }  // a VTERM_PROP_CURSORSHAPE_ value
  bool AltScreen() const { return props_.altScreen; }
  int Bells() const { return props_.bells; }
  std::size_t BytesReceived() const { return output_.size(); }
  const std::string& Output() const { return output_; }
  // The terminal settings the program left on the pseudo-terminal.
  struct termios Settings() const;
  // Changes them, as a shell does while it has the terminal.
  void SetSettings(const struct termios& settings);

  void Resize(int rows, int columns);
  void Signal(int signo);
  // Waits for the program to end and gives its wait status; nothing on timeout.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout = 5s);

 private:
  // Reads what output there is, waiting up to timeout for the first byte;
  // false when nothing came.
  bool Pump(std::chrono::milliseconds timeout);

  int master_ = -1;
  pid_t child_ = -1;
  std::optional<int> status_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  TerminalProps props_;
};

}  // namespace cnf::e2e

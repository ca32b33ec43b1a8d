#pragma once

namespace cnf {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

// The size of the terminal on standard output as the kernel gives it; a side
// the kernel knows as 0 (a serial line, a pseudo-terminal nobody sized) is
// taken as curses takes it: from LINES or COLUMNS, then from terminfo's
// lines and cols (-1 where none), then 24 x 80.
TerminalSize CurrentTerminalSize(int terminfoLines, int terminfoColumns);

}  // namespace cnf

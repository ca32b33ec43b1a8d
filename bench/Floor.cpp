// The floor of the benchmark: the least a full-screen curses program does, so
// its start-up time, bytes and memory are what any curses program pays.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");  // as every wide-character curses program does
  initscr();
  raw();
  noecho();
  box(stdscr, 0, 0);
  refresh();
  getch();
  endwin();
}

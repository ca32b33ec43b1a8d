#include "console/TerminalConsole.h"

#include <curses.h>

namespace cnf {

struct TerminalConsole::State {};

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>()) {}
TerminalConsole::~TerminalConsole() { Restore(); }

std::unique_ptr<TerminalConsole> TerminalConsole::Open(std::string& error) {
  error = "not implemented";
  return nullptr;
}

void TerminalConsole::Restore() {}
std::string TerminalConsole::ReadKey() { return {}; }
std::string TerminalConsole::PollKey() { return {}; }
void TerminalConsole::Bell() {}
void TerminalConsole::Tone(int, int) {}

}  // namespace cnf

#pragma once

#include <string>
#include <string_view>

namespace cnf {

// Terminal modes the program turns on while it runs: the bytes that turn
// them on at start and the bytes that put them back on every way out.
struct TerminalModes {
  std::string on;
  std::string off;
};

// The modes for a terminal by its TERM name:
// - xterm's "meta sends escape" and "alt sends escape" (private modes 1036,
//   1039), so that Alt-1 arrives as ESC 1 rather than as the character "±";
//   saved first and restored at exit, so the operator's own setting returns;
// - bracketed paste (private mode 2004), so a paste arrives marked as text,
//   where the terminal is known to take it; elsewhere nothing is sent.
// Terminals that do not know a private mode ignore it, but only terminals
// of the families named here get any bytes at all.
TerminalModes ModesFor(std::string_view term);

}  // namespace cnf

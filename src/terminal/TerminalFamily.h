#pragma once

#include <cstdint>
#include <string_view>

namespace cnf {

// How a family of terminals sets the cursor's shape where its terminfo entry
// says nothing (no Ss).
enum class CursorShapes : std::uint8_t { kNone, kDecscusr, kLinux };

// What a family of terminals takes beyond its terminfo entry: the modes the
// program turns on while it runs (TerminalModes) and the cursor's shape
// (TerminalProfile) both read it here.
struct TerminalFamily {
  std::string_view name;
  bool altSendsEscape;  // xterm's "meta/alt sends escape" modes (1036, 1039)
  bool marksPastes;     // bracketed paste (2004)
  bool mouse;           // mouse reports in the SGR form (1000 with 1006)
  CursorShapes cursor;
};

// The family of a TERM name: the family's name itself or with a suffix
// ("xterm-256color", "screen.xterm-256color"); nullptr for none.
const TerminalFamily* FamilyOf(std::string_view term);

}  // namespace cnf

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cnf {

// The private modes ("ESC [ ? n h") the program turns on while it runs, and
// the state each was found in, so every way out puts back what was there.
// The terminal is asked for each mode's state (DECRQM) and then for its
// device attributes, which every terminal answers: once that answer is in, a
// mode the terminal said nothing about counts as off, its usual state.
class TerminalModes {
 public:
  TerminalModes() = default;
  explicit TerminalModes(const std::vector<int>& numbers);

  // At start: the questions, then the modes turned on. Nothing without modes.
  std::string Start() const;
  // The modes turned on again (after a stop).
  std::string On() const;
  // Every mode as it was found; off where the terminal did not say.
  std::string Off() const;

  // Takes one of the terminal's answers (the body of a Key::Report); true when
  // it was one to the questions asked here.
  bool Take(std::string_view report);
  // Questions were asked and their answers are not all in yet.
  bool Awaiting() const { return !modes_.empty() && !answered_; }

 private:
  struct Mode {
    int number;
    std::optional<bool> found;
  };
  std::vector<Mode> modes_;
  bool answered_ = false;
};

// The modes for a terminal by its TERM name:
// - xterm's "meta sends escape" and "alt sends escape" (private modes 1036,
//   1039), so that Alt-1 arrives as ESC 1 rather than as the character "±";
// - bracketed paste (private mode 2004), so a paste arrives marked as text,
//   where the terminal is known to take it;
// - mouse reports (private modes 1000 and 1006), where the terminal is known
//   to send them and mouse is true.
// Only terminals of the families in TerminalFamily.cpp get any bytes at all.
TerminalModes ModesFor(std::string_view term, bool mouse = true);

}  // namespace cnf

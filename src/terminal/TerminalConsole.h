#pragma once

#include <memory>
#include <string>

#include "console/Console.h"
#include "platform/Result.h"

namespace cnf {

// The console on a real terminal: raw mode, signals, resize, the terminal's
// bytes read and decoded into keys, and the renderer's bytes written out
// before a key is awaited and whenever the program presents the screen.
class TerminalConsole : public Console {
 public:
  // Takes over the terminal on standard input and output; fails when there is
  // no usable terminal.
  static Result<std::unique_ptr<TerminalConsole>> Open();
  ~TerminalConsole() override;

  // Puts the terminal back as it was found; safe to call more than once.
  void Restore();

  void Present() override;
  void Bell() override;
  void Tone(int hertz, int ticks) override;

 protected:
  Key ReadInput() override;
  Key PollInput() override;

 private:
  TerminalConsole();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace cnf

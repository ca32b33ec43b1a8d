#pragma once

#include "platform/Result.h"

namespace cnf {

// The signals while the terminal is taken over. Every signal whose default
// ends the process puts the terminal back (tty::PutBack) and does what was
// registered for an abnormal end before it ends the process as it would
// have; a stop asked for from outside puts the terminal back first. A resize
// and a continue after a stop are written into a pipe, which the adapter
// polls beside the keys. A signal ignored by whoever started the program
// stays ignored.
class SignalWatch {
 public:
  SignalWatch() = default;
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  ~SignalWatch() { Stop(); }

  Result<> Start();
  // The handlers as they were found; safe to call more than once.
  void Stop();

  // Readable when a resize or a continue came.
  int Fd() const { return wakeRead_; }
  // Empties the pipe; true when a continue came since the last call.
  bool Drain();

 private:
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
};

}  // namespace cnf

#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cnf {

// Turns the bytes a terminal sends into PC key texts (console/Keys.h). It is
// pure: the caller feeds bytes with the time they arrived and asks for keys
// with the time now; nothing here reads the terminal or a clock.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;

  // How long a lone ESC, or an unfinished sequence, waits for its next byte
  // before it counts as Esc (or is dropped).
  static constexpr std::chrono::milliseconds kEscapeWait{25};

  // A byte sequence and the key text it stands for.
  struct Binding {
    std::string bytes;
    std::string key;
  };

  // A terminfo capability that names a key ("kf1", "kLFT5") and its key text.
  struct Capability {
    const char* name;
    std::string key;
  };
  // The capabilities worth reading from the terminal's terminfo entry.
  static const std::vector<Capability>& TerminfoKeys();

  // terminfo: the sequences the terminfo entry gives for TerminfoKeys(); they
  // win over the built-in sequences common terminals send. Entries that do not
  // start with ESC are ignored: a plain byte means the same on every terminal.
  explicit KeyDecoder(const std::vector<Binding>& terminfo = {});

  void Feed(std::string_view bytes, Clock::time_point arrived);
  // The next key text, or the empty text while the bytes so far make no key.
  // Sequences nobody knows are swallowed whole here, never typed as text.
  std::string Next(Clock::time_point now);
  // When the pending bytes stop waiting for more (ask Next again then), or
  // nothing when no bytes are pending.
  std::optional<Clock::time_point> Deadline() const;

 private:
  // One decoding step: the bytes it uses (0 when it needs more) and the key
  // they make (empty when they are dropped).
  struct Step {
    std::size_t length = 0;
    std::string key;
  };
  Step Decode(std::string_view bytes, bool timedOut) const;
  Step DecodeEscape(std::string_view bytes, bool timedOut) const;

  std::vector<Binding> table_;
  std::string pending_;
  std::vector<Clock::time_point> arrivals_;  // one per pending byte
};

}  // namespace cnf

#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Key.h"

namespace cnf {

// Turns the bytes a terminal sends into keys (console/Key.h). It is
// pure: the caller feeds bytes with the time they arrived and asks for keys
// with the time now; nothing here reads the terminal or a clock.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;

  // How long a lone ESC, or an unfinished sequence, waits for its next byte
  // before it counts as Esc (or is refused), unless ESCDELAY says otherwise.
  // The wait starts again with each byte, as curses waits between bytes.
  static constexpr std::chrono::milliseconds kEscapeWait{25};
  // After a sequence was cut short by the wait (a lone Esc taken as Esc, an
  // unfinished one refused), how much longer the rest of it is still
  // recognised (and dropped) when a slow link delivers it late.
  static constexpr std::chrono::milliseconds kLateTailWait{500};
  // A press of a button on the cell of the press before, within this time of
  // it, is the rest of a double (or triple) click and dropped: it acts once.
  static constexpr std::chrono::milliseconds kDoubleClickWait{500};
  // A paste whose end mark does not come within this time ends anyway.
  static constexpr std::chrono::milliseconds kPasteWait{1000};
  // The most bytes of one paste that are kept; the rest is read and dropped.
  static constexpr std::size_t kPasteLimit = 4096;

  // The escape wait an ESCDELAY value asks for (milliseconds, 1 to 10000);
  // the default for no value or one that is not a number.
  static std::chrono::milliseconds EscapeWaitFrom(const char* escdelay);

  // A byte sequence and the key it stands for.
  struct Binding {
    std::string bytes;
    Key key;
  };

  // A terminfo capability that names a key ("kf1", "kLFT5") and its key.
  struct Capability {
    const char* name;
    Key key;
  };
  // The capabilities worth reading from the terminal's terminfo entry.
  static const std::vector<Capability>& TerminfoKeys();

  // terminfo: the sequences the terminfo entry gives for TerminfoKeys(); they
  // win over the built-in sequences common terminals send. Entries that do not
  // start with ESC are ignored: a plain byte means the same on every terminal.
  explicit KeyDecoder(const std::vector<Binding>& terminfo = {},
                      std::chrono::milliseconds escapeWait = kEscapeWait);

  void Feed(std::string_view bytes, Clock::time_point arrived);
  // The next key, or no key (Key{}) while the bytes so far make none.
  // Sequences nobody knows are taken whole and given as key::Refused, never
  // typed as text; a bracketed paste comes as one Key::Paste, the terminal's
  // answers to queries as Key::Report, mouse reports (SGR and X10 forms) as
  // Key::Mouse.
  Key Next(Clock::time_point now);
  // When the pending bytes stop waiting for more (ask Next again then), or
  // nothing when no bytes are pending.
  std::optional<Clock::time_point> Deadline() const;

 private:
  // One decoding step: the bytes it uses (0 when it needs more) and the key
  // they make (none when they are dropped).
  struct Step {
    std::size_t length = 0;
    Key key;
  };
  Step Decode(std::string_view bytes, bool timedOut) const;
  Step DecodeEscape(std::string_view bytes, bool timedOut) const;
  Step DecodeControlSequence(std::string_view bytes, bool timedOut) const;
  Step DecodeLateTail(std::string_view bytes, bool timedOut) const;
  bool LateTailPending() const;
  std::size_t Run() const;
  Key NextPasted(Clock::time_point now);
  bool SecondOfDoubleClick(const MouseEvent& event, Clock::time_point arrived);
  void Consume(std::size_t length);

  std::vector<Binding> table_;
  std::chrono::milliseconds escapeWait_;
  std::string pending_;
  std::vector<Clock::time_point> arrivals_;  // one per pending byte
  // The start of a sequence the wait cut short ("\x1b", "\x1b[1;"); bytes
  // that arrive before lateTailUntil_ may be its rest.
  std::string lateTail_;
  Clock::time_point lateTailUntil_{};
  bool pasting_ = false;
  std::string pasted_;  // raw bytes of the paste so far, at most kPasteLimit
  Clock::time_point lastPasteByte_{};
  std::optional<MouseEvent> lastPress_;
  Clock::time_point lastPressAt_{};
};

// The pasted bytes (UTF-8, or Latin-1 where they are no UTF-8) as CP437 text:
// line ends become 13, a character the code page lacks becomes byte 0.
std::string PastedCp437(std::string_view bytes);

}  // namespace cnf

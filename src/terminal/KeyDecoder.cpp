#include "terminal/KeyDecoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "console/Keys.h"
#include "text/Ascii.h"
#include "text/CodePage437.h"

namespace cnf {
namespace {

constexpr char kEscByte = '\x1b';
// The marks a terminal in bracketed-paste mode puts around pasted text.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
// The start of a mouse report in the X10 form: three bytes follow (button,
// column and row, each plus 32), whatever their values.
constexpr std::string_view kX10Mouse = "\x1b[M";
constexpr std::size_t kX10Length = kX10Mouse.size() + 3;

std::string Csi(std::string_view rest) { return "\x1b[" + std::string(rest); }
std::string Ss3(std::string_view rest) { return "\x1bO" + std::string(rest); }

// A key's PC extended codes alone and with Shift, Ctrl and Alt.
struct PcKeyCodes {
  int plain, shift, ctrl, alt;
};

// F1-F12, then the cursor and editing keys, as Base numbers index them.
constexpr PcKeyCodes FunctionKeyCodes(int n) {  // n = 0 ... 9: F1 ... F10
  return {key::kF1Code + n, key::kShiftF1Code + n, key::kCtrlF1Code + n, key::kAltF1Code + n};
}
constexpr std::array<PcKeyCodes, 22> kPcKeys = {{
    FunctionKeyCodes(0),
    FunctionKeyCodes(1),
    FunctionKeyCodes(2),
    FunctionKeyCodes(3),
    FunctionKeyCodes(4),
    FunctionKeyCodes(5),
    FunctionKeyCodes(6),
    FunctionKeyCodes(7),
    FunctionKeyCodes(8),
    FunctionKeyCodes(9),
    {key::kF11Code, key::kShiftF11Code, key::kCtrlF11Code, key::kAltF11Code},
    {key::kF12Code, key::kShiftF12Code, key::kCtrlF12Code, key::kAltF12Code},
    {key::kHomeCode, key::kHomeCode, key::kCtrlHomeCode, key::kAltHomeCode},
    {key::kUpCode, key::kUpCode, key::kCtrlUpCode, key::kAltUpCode},
    {key::kPgUpCode, key::kPgUpCode, key::kCtrlPgUpCode, key::kAltPgUpCode},
    {key::kLeftCode, key::kLeftCode, key::kCtrlLeftCode, key::kAltLeftCode},
    {key::kRightCode, key::kRightCode, key::kCtrlRightCode, key::kAltRightCode},
    {key::kEndCode, key::kEndCode, key::kCtrlEndCode, key::kAltEndCode},
    {key::kDownCode, key::kDownCode, key::kCtrlDownCode, key::kAltDownCode},
    {key::kPgDnCode, key::kPgDnCode, key::kCtrlPgDnCode, key::kAltPgDnCode},
    {key::kInsertCode, key::kInsertCode, key::kCtrlInsertCode, key::kAltInsertCode},
    {key::kDeleteCode, key::kDeleteCode, key::kCtrlDeleteCode, key::kAltDeleteCode},
}};
enum Base : int {
  kF1 = 0,
  kF11 = 10,
  kF12,
  kHome,
  kUp,
  kPgUp,
  kLeft,
  kRight,
  kEnd,
  kDown,
  kPgDn,
  kInsert,
  kDelete,
  kNoKey = -1
};

// Modifier bits as xterm counts them in its parameter (parameter - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

// The longest a key sequence can be: a run of bytes this long without a pause
// is decoded without waiting for more.
constexpr std::size_t kLongestSequence = 64;

// A PC keyboard gives Alt before Ctrl before Shift; Shift on a cursor key is the plain key.
Key PcKey(int base, int modifiers) {
  const PcKeyCodes& codes = kPcKeys[static_cast<std::size_t>(base)];
  if ((modifiers & (kAlt | kMeta)) != 0) return Key::Extended(codes.alt);
  if ((modifiers & kCtrl) != 0) return Key::Extended(codes.ctrl);
  if ((modifiers & kShift) != 0) return Key::Extended(codes.shift);
  return Key::Extended(codes.plain);
}

int ModifierBits(int parameter) { return parameter >= 2 ? parameter - 1 : 0; }

// The key with Alt held as well; refused where the PC keyboard has no such key.
Key WithAlt(const Key& key) {
  if (!key.IsExtended()) return key::Refused;
  const int code = key.Code();
  for (const PcKeyCodes& codes : kPcKeys) {
    if (code == codes.plain || code == codes.shift || code == codes.ctrl || code == codes.alt) {
      return Key::Extended(codes.alt);
    }
  }
  return key::Refused;
}

// The terminal's answers to the program's queries: a private mode's state
// ("CSI ? n ; s $ y") and the device attributes ("CSI ? ... c").
bool IsReport(std::string_view parameters, std::string_view intermediates, char final) {
  if (!parameters.starts_with('?')) return false;
  return (final == 'y' && intermediates == "$") || (final == 'c' && intermediates.empty());
}

// The keys of CSI and SS3 forms by their final byte: arrows, Home/End, F1-F4.
int CursorBase(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kF1 + (final - 'P');
    default:
      return kNoKey;
  }
}

struct TildeKey {
  int base = kNoKey;
  int modifiers = 0;
};

// The keys of "ESC [ n ~" by n: VT220 editing keys (rxvt adds 7 and 8 for
// Home and End), F1-F12, and the Linux console's and rxvt's Shift-F3..F10.
TildeKey TildeBase(int n) {
  static constexpr std::array<int, 9> kEditing = {kNoKey, kHome, kInsert, kDelete, kEnd,
                                                  kPgUp,  kPgDn, kHome,   kEnd};
  if (n >= 1 && n <= 8) return {kEditing[static_cast<std::size_t>(n)], 0};
  if (n >= 11 && n <= 15) return {kF1 + n - 11, 0};
  if (n >= 17 && n <= 21) return {kF1 + n - 12, 0};
  if (n == 23 || n == 24) return {kF11 + n - 23, 0};
  static constexpr std::array<int, 8> kShifted = {25, 26, 28, 29, 31, 32, 33, 34};
  for (std::size_t i = 0; i < 8; ++i) {
    if (kShifted[i] == n) return {kF1 + 2 + static_cast<int>(i), kShift};
  }
  return {};
}

// The sequences no general rule covers: the Linux console's F1-F5, the
// keypad's Enter in application mode, Shift-Tab.
std::vector<KeyDecoder::Binding> BuiltInSequences() {
  std::vector<KeyDecoder::Binding> table;
  for (int n = 1; n <= 5; ++n) {
    table.push_back(
        {Csi("[" + std::string(1, static_cast<char>('A' + n - 1))), key::FunctionKey(n)});
  }
  table.push_back({Ss3("M"), key::Enter});
  table.push_back({Csi("Z"), Key::Extended(key::kShiftTabCode)});
  return table;
}

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values{0};
  for (char ch : text) {
    if (ch == ';') {
      values.push_back(0);
    } else if (ch >= '0' && ch <= '9') {
      values.back() = std::min(values.back() * 10 + (ch - '0'), 9999);
    } else {
      return {};  // private markers and sub-parameters are no key of ours
    }
  }
  return values;
}

// A mouse report in the SGR form ("CSI < button ; column ; row M", m for a
// release) as a key; none (dropped) when it is broken.
Key SgrMouse(std::string_view parameters, char final) {
  const std::vector<int> values = Parameters(parameters.substr(1));
  if (values.size() != 3) return {};
  return Key::Mouse({values[0], values[1], values[2], final == 'M'});
}

// A mouse report in the X10 form: button, column and row, each plus 32.
Key X10Mouse(std::string_view bytes) {
  const auto value = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]) - 32; };
  const int button = value(3);
  return Key::Mouse({button, value(4), value(5), button >= 0 && (button & 3) != 3});
}

// The key of a CSI or SS3 sequence by its parameters and final byte, with
// xterm's modifier parameter (1 + shift 1, alt 2, ctrl 4, meta 8) and rxvt's
// modifier finals; none for a sequence that is no key.
Key SequenceKey(bool csi, std::string_view parameters, char final) {
  const std::vector<int> values = Parameters(parameters);
  if (values.empty()) return {};
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    if (!csi || parameters.empty() || values.size() > 2) return {};
    const TildeKey tilde = TildeBase(values[0]);
    if (tilde.base == kNoKey) return {};
    const int rxvt = final == '^'   ? kCtrl
                     : final == '$' ? kShift
                     : final == '@' ? kCtrl | kShift
                                    : 0;
    const int xterm = values.size() == 2 ? ModifierBits(values[1]) : 0;
    return PcKey(tilde.base, tilde.modifiers | rxvt | xterm);
  }
  if (final >= 'a' && final <= 'd' && parameters.empty()) {
    // rxvt: Shift-arrows as CSI a-d, Ctrl-arrows as SS3 a-d.
    const int base = CursorBase(static_cast<char>(final - 'a' + 'A'));
    return PcKey(base, csi ? kShift : kCtrl);
  }
  const int base = CursorBase(final);
  if (base == kNoKey) return {};
  const bool functionKey = base < kHome;
  if (parameters.empty()) return csi && functionKey ? Key{} : PcKey(base, 0);
  if (csi && values.size() == 2 && values[0] == 1) return PcKey(base, ModifierBits(values[1]));
  // Older forms: "ESC O 5 D", "ESC O 2 P", and "ESC [ 5 D" of some terminals.
  if (values.size() == 1 && (!csi || !functionKey)) {
    return PcKey(base, ModifierBits(values[0]));
  }
  return {};
}

// The PC's Alt-letter keys: extended codes in keyboard order.
Key AltLetter(char letter) {
  constexpr std::pair<std::string_view, int> rows[] = {
      {"QWERTYUIOP", key::kAltQCode}, {"ASDFGHJKL", key::kAltACode}, {"ZXCVBNM", key::kAltZCode}};
  const char upper = AsciiUpper(letter);
  for (const auto& [row, first] : rows) {
    const auto at = row.find(upper);
    if (at != std::string_view::npos) return Key::Extended(first + static_cast<int>(at));
  }
  return key::Refused;
}

// How many of text's last bytes could begin mark (a mark cut in two by a read).
std::size_t MarkStartAtEnd(std::string_view text, std::string_view mark) {
  for (std::size_t n = std::min(text.size(), mark.size() - 1); n > 0; --n) {
    if (mark.starts_with(text.substr(text.size() - n))) return n;
  }
  return 0;
}

}  // namespace

std::string PastedCp437(std::string_view bytes) {
  const std::string converted =
      ToCp437(bytes, Charset::kUtf8OrLatin1, Unconvertible::kZeroByte).text;
  std::string text;
  text.reserve(converted.size());
  for (std::size_t at = 0; at < converted.size(); ++at) {
    const char ch = converted[at];
    if (ch == '\r' || ch == '\n') {
      text += key::kEnter;
      if (ch == '\r' && at + 1 < converted.size() && converted[at + 1] == '\n') ++at;
    } else {
      text += ch == kEscByte || ch == 0x7F ? '\0' : ch;
    }
  }
  return text;
}

std::chrono::milliseconds KeyDecoder::EscapeWaitFrom(const char* escdelay) {
  if (escdelay == nullptr || *escdelay == '\0') return kEscapeWait;
  char* end = nullptr;
  const long value = std::strtol(escdelay, &end, 10);
  if (*end != '\0' || value < 0) return kEscapeWait;
  return std::chrono::milliseconds(std::clamp(value, 1L, 10000L));
}

const std::vector<KeyDecoder::Capability>& KeyDecoder::TerminfoKeys() {
  static const std::vector<Capability> keys = {
      {"kf1", key::FunctionKey(1)},
      {"kf2", key::FunctionKey(2)},
      {"kf3", key::FunctionKey(3)},
      {"kf4", key::FunctionKey(4)},
      {"kf5", key::FunctionKey(5)},
      {"kf6", key::FunctionKey(6)},
      {"kf7", key::FunctionKey(7)},
      {"kf8", key::FunctionKey(8)},
      {"kf9", key::FunctionKey(9)},
      {"kf10", key::FunctionKey(10)},
      {"kf11", Key::Extended(key::kF11Code)},
      {"kf12", Key::Extended(key::kF12Code)},
      {"kcuu1", key::Up},
      {"kcud1", key::Down},
      {"kcub1", key::Left},
      {"kcuf1", key::Right},
      {"khome", key::Home},
      {"kend", key::End},
      {"kich1", key::Insert},
      {"kdch1", key::Delete},
      {"kpp", key::PgUp},
      {"knp", key::PgDn},
      {"kbs", key::Backspace},
      {"kcbt", Key::Extended(key::kShiftTabCode)},
      {"kLFT5", key::CtrlLeft},
      {"kRIT5", key::CtrlRight},
      {"kEND5", key::CtrlEnd},
      {"kHOM5", Key::Extended(key::kCtrlHomeCode)},
      {"kUP5", Key::Extended(key::kCtrlUpCode)},
      {"kDN5", Key::Extended(key::kCtrlDownCode)},
      {"kPRV5", Key::Extended(key::kCtrlPgUpCode)},
      {"kNXT5", Key::Extended(key::kCtrlPgDnCode)},
      {"kIC5", Key::Extended(key::kCtrlInsertCode)},
      {"kDC5", Key::Extended(key::kCtrlDeleteCode)},
  };
  return keys;
}

KeyDecoder::KeyDecoder(const std::vector<Binding>& terminfo, std::chrono::milliseconds escapeWait)
    : table_(BuiltInSequences()), escapeWait_(std::max(escapeWait, std::chrono::milliseconds(1))) {
  for (const Binding& binding : terminfo) {
    if (binding.bytes.size() < 2 || binding.bytes[0] != kEscByte) continue;
    if (binding.bytes == kPasteStart || binding.bytes == kPasteEnd) continue;
    auto same = std::find_if(table_.begin(), table_.end(),
                             [&](const Binding& b) { return b.bytes == binding.bytes; });
    if (same != table_.end()) {
      same->key = binding.key;
    } else {
      table_.push_back(binding);
    }
  }
}

void KeyDecoder::Feed(std::string_view bytes, Clock::time_point arrived) {
  pending_.append(bytes);
  arrivals_.insert(arrivals_.end(), bytes.size(), arrived);
}

bool KeyDecoder::LateTailPending() const {
  if (lateTail_.empty() || pending_.empty() || arrivals_.front() >= lateTailUntil_) return false;
  const auto next = static_cast<unsigned char>(pending_[0]);
  // After an Esc only an introducer goes on; inside a sequence, any of its bytes.
  if (lateTail_.back() == kEscByte) return next == '[' || next == 'O';
  if (lateTail_.starts_with(kX10Mouse)) return true;  // its bytes may be any
  return next >= 0x20 && next < 0x7F;
}

// How many pending bytes came one after the other without a pause as long as
// the escape wait: all that a sequence starting with the first may take.
std::size_t KeyDecoder::Run() const {
  std::size_t end = 1;
  while (end < pending_.size() && end < kLongestSequence &&
         arrivals_[end] < arrivals_[end - 1] + escapeWait_) {
    ++end;
  }
  return end;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (pasting_) return lastPasteByte_ + kPasteWait;
  if (pending_.empty()) return std::nullopt;
  if (LateTailPending()) return lateTailUntil_;
  return arrivals_[Run() - 1] + escapeWait_;
}

void KeyDecoder::Consume(std::size_t length) {
  pending_.erase(0, length);
  arrivals_.erase(arrivals_.begin(), arrivals_.begin() + static_cast<std::ptrdiff_t>(length));
}

Key KeyDecoder::Next(Clock::time_point now) {
  for (;;) {
    if (pasting_) {
      Key pasted = NextPasted(now);
      if (pasting_ || !pasted.Empty()) return pasted;
      continue;  // an empty paste: go on with what came after it
    }
    if (pending_.empty()) return {};
    // Bytes that came after the wait ran out belong to the next key.
    const bool lateTail = LateTailPending();
    std::size_t available = 0;
    Clock::time_point limit;
    if (lateTail) {
      limit = lateTailUntil_;
      available = static_cast<std::size_t>(
          std::lower_bound(arrivals_.begin(), arrivals_.end(), limit) - arrivals_.begin());
    } else {
      available = Run();
      limit = arrivals_[available - 1] + escapeWait_;
    }
    const bool timedOut = now >= limit || available < pending_.size();
    const std::string_view bytes = std::string_view(pending_).substr(0, available);
    const Step step = lateTail ? DecodeLateTail(bytes, timedOut) : Decode(bytes, timedOut);
    if (step.length == 0) return {};
    const auto firstArrival = arrivals_.front();
    const std::string used = pending_.substr(0, step.length);
    const bool pasteStart = (lateTail ? lateTail_ + used : used) == kPasteStart;
    Consume(step.length);
    // A sequence the wait cut short may be a key whose rest the link delays:
    // that rest is still recognised for a while, and never typed.
    const bool cut =
        !lateTail && timedOut && used[0] == kEscByte && Decode(used, false).length == 0;
    lateTail_ = cut ? used : std::string{};
    lateTailUntil_ = cut ? limit + kLateTailWait : Clock::time_point{};
    if (pasteStart) {
      pasting_ = true;
      lastPasteByte_ = firstArrival;
      continue;
    }
    if (step.key.IsMouse() && SecondOfDoubleClick(step.key.Event(), firstArrival)) continue;
    if (!step.key.Empty()) return step.key;
  }
}

bool KeyDecoder::SecondOfDoubleClick(const MouseEvent& event, Clock::time_point arrived) {
  if (!event.press) return false;
  const bool second = lastPress_ && lastPress_->button == event.button &&
                      lastPress_->column == event.column && lastPress_->row == event.row &&
                      arrived < lastPressAt_ + kDoubleClickWait;
  lastPress_ = event;
  lastPressAt_ = arrived;
  return second;
}

Key KeyDecoder::NextPasted(Clock::time_point now) {
  const std::size_t end = pending_.find(kPasteEnd);
  const std::size_t take =
      end != std::string::npos ? end : pending_.size() - MarkStartAtEnd(pending_, kPasteEnd);
  if (!arrivals_.empty()) lastPasteByte_ = std::max(lastPasteByte_, arrivals_.back());
  const std::size_t room = kPasteLimit - pasted_.size();
  pasted_.append(pending_, 0, std::min(take, room));
  Consume(take);
  if (end != std::string::npos) {
    Consume(kPasteEnd.size());
  } else if (now >= lastPasteByte_ + kPasteWait) {
    Consume(pending_.size());  // the end mark never came: what was pasted still counts
  } else {
    return {};
  }
  pasting_ = false;
  const std::string text = PastedCp437(pasted_);
  pasted_.clear();
  return text.empty() ? Key{} : Key::Paste(text);
}

KeyDecoder::Step KeyDecoder::Decode(std::string_view bytes, bool timedOut) const {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == kEscByte) return DecodeEscape(bytes, timedOut);
  if (lead == 0) return {1, key::Refused};  // Ctrl-@ has no key text of its own
  if (lead < 0x80) return {1, Key(static_cast<char>(lead))};
  // UTF-8, or Latin-1 where a byte starts no UTF-8 character.
  const Cp437Char ch = TerminalCharToCp437(bytes, !timedOut);
  if (ch.length == 0) return {};
  return {ch.length, ch.byte < 0 ? key::Refused : Key(static_cast<char>(ch.byte))};
}

KeyDecoder::Step KeyDecoder::DecodeLateTail(std::string_view bytes, bool timedOut) const {
  const std::string sequence = lateTail_ + std::string(bytes);
  const Step step = DecodeEscape(sequence, timedOut);
  if (step.length == 0) return {};
  // The rest of a sequence: dropped. After a lone Esc, a lone introducer or
  // "O" and a letter that makes no key is typed as it is.
  const std::size_t introducer = sequence[1] == kEscByte ? 2 : 1;
  const bool csi = sequence.size() > introducer && sequence[introducer] == '[';
  const bool whole =
      step.length > std::max<std::size_t>(lateTail_.size(), 2) && (csi || !step.key.IsRefused());
  if (whole) return {step.length - lateTail_.size(), {}};
  return Decode(bytes.substr(0, 1), true);
}

KeyDecoder::Step KeyDecoder::DecodeEscape(std::string_view bytes, bool timedOut) const {
  // The known sequences, terminfo's and the built-in ones; the longest wins.
  std::size_t known = 0;
  const Key* knownKey = nullptr;
  bool couldGrow = false;
  for (const Binding& binding : table_) {
    if (bytes.starts_with(binding.bytes)) {
      if (binding.bytes.size() > known) {
        known = binding.bytes.size();
        knownKey = &binding.key;
      }
    } else if (binding.bytes.starts_with(bytes)) {
      couldGrow = true;
    }
  }
  if (couldGrow && !timedOut) return {};
  if (knownKey != nullptr) return {known, *knownKey};

  if (bytes.size() == 1) return timedOut ? Step{1, key::Esc} : Step{};
  const char second = bytes[1];
  if (second == kEscByte) {
    // Esc followed at once by a cursor or function key's sequence is that key
    // with Alt, as rxvt and PuTTY send it; before anything else it is Esc alone.
    if (bytes.size() == 2) return timedOut ? Step{1, key::Esc} : Step{};
    if (bytes[2] != '[' && bytes[2] != 'O') return {1, key::Esc};
    const Step inner = DecodeEscape(bytes.substr(1), timedOut);
    if (inner.length == 0) return {};
    // A paste mark or a mouse report: Esc, then the paste or the report.
    if (inner.key.Empty() || inner.key.IsMouse()) return {1, key::Esc};
    return {inner.length + 1, WithAlt(inner.key)};
  }
  if (second >= '1' && second <= '9') return {2, key::FunctionKey(second - '0')};  // Alt-digit
  if (second == '0') return {2, key::F10};
  if (second != '[' && second != 'O') {
    if (IsAsciiLetter(static_cast<unsigned char>(second))) {
      return {2, AltLetter(second)};
    }
    return {1, key::Esc};  // Esc, then the next byte as a key of its own
  }

  return DecodeControlSequence(bytes, timedOut);
}

// A control sequence: CSI or SS3, parameters, intermediates, one final byte.
// An unfinished one waits, then is refused; so is one nobody knows.
KeyDecoder::Step KeyDecoder::DecodeControlSequence(std::string_view bytes, bool timedOut) const {
  const bool csi = bytes[1] == '[';
  if (bytes.size() == 2) {
    if (!timedOut) return {};
    return {2, csi ? key::Refused : AltLetter('O')};
  }
  if (bytes.starts_with(kX10Mouse)) {
    if (bytes.size() >= kX10Length) return {kX10Length, X10Mouse(bytes)};
    return timedOut ? Step{bytes.size(), {}} : Step{};  // cut short: dropped, never typed
  }
  if (csi && bytes[2] == '[') {  // the Linux console's "ESC [ [ x"
    if (bytes.size() < 4) return timedOut ? Step{bytes.size(), key::Refused} : Step{};
    return {4, key::Refused};
  }
  std::size_t at = 2;
  while (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F) ++at;
  const std::size_t parametersEnd = at;
  const std::string_view parameters = bytes.substr(2, parametersEnd - 2);
  const bool digits = parameters.find_first_not_of("0123456789") == std::string_view::npos;
  if (csi && at < bytes.size() && bytes[at] == '$' && at > 2 && digits) {
    return {at + 1, SequenceKey(true, parameters, '$')};  // rxvt's Shift on editing keys
  }
  while (csi && at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
  // A mouse report is nothing to refuse, even cut short.
  const bool mouse = csi && parameters.starts_with('<');
  if (at == bytes.size()) return timedOut ? Step{at, mouse ? Key{} : key::Refused} : Step{};
  const char final = bytes[at];
  if (final < 0x40 || final > 0x7E) {  // broken off by another byte
    return {at, mouse ? Key{} : key::Refused};
  }
  // By family: answers to the program's queries, paste marks, keys.
  const std::string_view intermediates = bytes.substr(parametersEnd, at - parametersEnd);
  if (csi && IsReport(parameters, intermediates, final)) {
    return {at + 1, Key::Report(std::string(bytes.substr(2, at - 1)))};
  }
  if (mouse) {
    const bool report = intermediates.empty() && (final == 'M' || final == 'm');
    return {at + 1, report ? SgrMouse(parameters, final) : Key{}};
  }
  if (!intermediates.empty()) return {at + 1, key::Refused};
  if (csi && final == '~' && parameters == "201") return {at + 1, {}};  // a stray paste end
  if (csi && final == '~' && parameters == "200") return {at + 1, {}};  // Next starts the paste
  Key sequenceKey = SequenceKey(csi, parameters, final);
  return {at + 1, sequenceKey.Empty() ? key::Refused : std::move(sequenceKey)};
}

}  // namespace cnf

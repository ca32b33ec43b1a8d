#include "console/KeyDecoder.h"

#include <algorithm>

#include "console/CodePage437.h"
#include "console/Keys.h"

namespace cnf {
namespace {

constexpr char kEscByte = '\x1b';

std::string Csi(std::string_view rest) { return "\x1b[" + std::string(rest); }
std::string Ss3(std::string_view rest) { return "\x1bO" + std::string(rest); }

// The cursor keys by the final byte of their CSI and SS3 sequences.
const std::pair<char, const std::string*> kCursorFinals[] = {{'A', &key::Up},    {'B', &key::Down},
                                                             {'C', &key::Right}, {'D', &key::Left},
                                                             {'H', &key::Home},  {'F', &key::End}};

// The editing keys of the VT220 style "ESC [ n ~", by n (rxvt adds 7 and 8).
const std::string* const kTildeKeys[] = {nullptr,      &key::Home, &key::Insert,
                                         &key::Delete, &key::End,  &key::PgUp,
                                         &key::PgDn,   &key::Home, &key::End};

std::string CursorKey(char final) {
  for (const auto& [byte, key] : kCursorFinals) {
    if (byte == final) return *key;
  }
  return {};
}

std::string TildeKey(int n) { return n >= 1 && n <= 8 ? *kTildeKeys[n] : std::string{}; }

// What terminals send whatever TERM says: xterm and VT220 style CSI and SS3
// forms, the Linux console's F1-F5 and rxvt's Home, End and Ctrl-arrows.
std::vector<KeyDecoder::Binding> BuiltInSequences() {
  std::vector<KeyDecoder::Binding> table;
  for (const auto& [final, key] : kCursorFinals) {
    table.push_back({Csi(std::string(1, final)), *key});
    table.push_back({Ss3(std::string(1, final)), *key});
  }
  for (int n = 1; n <= 8; ++n) table.push_back({Csi(std::to_string(n) + "~"), TildeKey(n)});
  for (int n = 1; n <= 4; ++n) {
    table.push_back({Ss3(std::string(1, static_cast<char>('P' + n - 1))), key::FunctionKey(n)});
    table.push_back({Csi(std::to_string(10 + n) + "~"), key::FunctionKey(n)});
  }
  for (int n = 1; n <= 5; ++n) {
    table.push_back(
        {Csi("[" + std::string(1, static_cast<char>('A' + n - 1))), key::FunctionKey(n)});
  }
  const int farCodes[] = {15, 17, 18, 19, 20, 21};  // F5 ... F10
  for (int n = 5; n <= 10; ++n) {
    table.push_back({Csi(std::to_string(farCodes[n - 5]) + "~"), key::FunctionKey(n)});
  }
  for (const std::string& ctrl : {Csi("1;5"), Ss3("5"), Csi("5")}) {
    table.push_back({ctrl + "D", key::CtrlLeft});
    table.push_back({ctrl + "C", key::CtrlRight});
  }
  table.push_back({Csi("1;5F"), key::CtrlEnd});
  table.push_back({Ss3("5F"), key::CtrlEnd});
  table.push_back({Ss3("d"), key::CtrlLeft});
  table.push_back({Ss3("c"), key::CtrlRight});
  table.push_back({Csi("8^"), key::CtrlEnd});
  table.push_back({Ss3("M"), key::Enter});         // the keypad's Enter in application mode
  table.push_back({Csi("Z"), key::Extended(15)});  // Shift-Tab
  return table;
}

// A cursor key with xterm's modifier parameter (1 + shift 1, alt 2, ctrl 4):
// Ctrl makes Left, Right and End the PC's Ctrl keys; other modifiers fall away.
std::string WithModifier(std::string base, int modifier) {
  if (base.empty() || modifier < 2 || ((modifier - 1) & 4) == 0) return base;
  if (base == key::Left) return key::CtrlLeft;
  if (base == key::Right) return key::CtrlRight;
  if (base == key::End) return key::CtrlEnd;
  return base;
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

// A CSI or SS3 sequence that the table does not hold: modified cursor and
// editing keys decode to their base key; everything else is dropped.
std::string ModifiedKey(bool csi, std::string_view parameters, char final) {
  const std::vector<int> values = Parameters(parameters);
  if (values.empty()) return {};
  if (final == '~') {
    if (!csi || values.size() > 2) return {};
    return WithModifier(TildeKey(values[0]), values.size() == 2 ? values[1] : 1);
  }
  if (csi) {
    if (values.size() != 2 || values[0] != 1) return {};
    return WithModifier(CursorKey(final), values[1]);
  }
  if (values.size() != 1) return {};
  return WithModifier(CursorKey(final), values[0]);
}

// The PC's Alt-letter keys: extended codes in keyboard order.
std::string AltLetter(char letter) {
  constexpr std::pair<std::string_view, int> rows[] = {
      {"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
  const char upper = letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : letter;
  for (const auto& [row, first] : rows) {
    const auto at = row.find(upper);
    if (at != std::string_view::npos) return key::Extended(first + static_cast<int>(at));
  }
  return {};
}

std::string Cp437Key(char32_t c) {
  const int b = UnicodeToCp437(c);
  return b < 0 ? std::string{} : std::string(1, static_cast<char>(b));
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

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
      {"kbs", std::string(1, key::kBackspace)},
      {"kLFT5", key::CtrlLeft},
      {"kRIT5", key::CtrlRight},
      {"kEND5", key::CtrlEnd},
  };
  return keys;
}

KeyDecoder::KeyDecoder(const std::vector<Binding>& terminfo) : table_(BuiltInSequences()) {
  for (const Binding& binding : terminfo) {
    if (binding.bytes.size() < 2 || binding.bytes[0] != kEscByte) continue;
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

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (arrivals_.empty()) return std::nullopt;
  return arrivals_.front() + kEscapeWait;
}

std::string KeyDecoder::Next(Clock::time_point now) {
  while (!pending_.empty()) {
    // Once the wait is over, bytes that came after it belong to the next key.
    const auto limit = arrivals_.front() + kEscapeWait;
    const bool timedOut = now >= limit;
    std::string_view bytes = pending_;
    if (timedOut) {
      bytes = bytes.substr(
          0, static_cast<std::size_t>(std::lower_bound(arrivals_.begin(), arrivals_.end(), limit) -
                                      arrivals_.begin()));
    }
    Step step = Decode(bytes, timedOut);
    if (step.length == 0) return {};
    pending_.erase(0, step.length);
    arrivals_.erase(arrivals_.begin(),
                    arrivals_.begin() + static_cast<std::ptrdiff_t>(step.length));
    if (!step.key.empty()) return step.key;
  }
  return {};
}

KeyDecoder::Step KeyDecoder::Decode(std::string_view bytes, bool timedOut) const {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == kEscByte) return DecodeEscape(bytes, timedOut);
  if (lead == '\n') return {1, key::Enter};
  if (lead == 0) return {1, {}};  // Ctrl-@ has no key text of its own
  if (lead < 0x80) return {1, std::string(1, static_cast<char>(lead))};

  // UTF-8 first; a byte that starts no valid character is taken as Latin-1.
  const Step latin1{1, Cp437Key(lead)};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4) return latin1;
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return timedOut ? latin1 : Step{};
    if (!IsContinuation(static_cast<unsigned char>(bytes[i]))) return latin1;
  }
  const auto second = static_cast<unsigned char>(bytes[1]);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
    return latin1;  // overlong forms and surrogates
  }
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  }
  return {length, Cp437Key(c)};
}

KeyDecoder::Step KeyDecoder::DecodeEscape(std::string_view bytes, bool timedOut) const {
  // The known sequences, terminfo's and the built-in ones; the longest wins.
  std::size_t known = 0;
  const std::string* knownKey = nullptr;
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
  if (second >= '1' && second <= '9') return {2, key::FunctionKey(second - '0')};  // Alt-digit
  if (second == '0') return {2, key::F10};
  if ((second >= 'a' && second <= 'z') || (second >= 'A' && second <= 'Z')) {
    if (second != 'O') return {2, AltLetter(second)};
  } else if (second != '[') {
    return {1, key::Esc};  // Esc, then the next byte as a key of its own
  }

  // A control sequence nobody listed: CSI or SS3, parameters, intermediates,
  // one final byte. An unfinished one waits, then goes.
  const bool csi = second == '[';
  std::size_t at = 2;
  if (csi && bytes.size() > 2 && bytes[2] == '[') {  // the Linux console's "ESC [ [ x"
    if (bytes.size() < 4) return timedOut ? Step{bytes.size(), {}} : Step{};
    return {4, {}};
  }
  while (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F) ++at;
  const std::size_t parametersEnd = at;
  while (csi && at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
  if (at == bytes.size()) return timedOut ? Step{at, {}} : Step{};
  const char final = bytes[at];
  if (final < 0x40 || final > 0x7E) return {at, {}};  // broken off: drop what came so far
  const bool noIntermediates = parametersEnd == at;
  return {at + 1, noIntermediates ? ModifiedKey(csi, bytes.substr(2, parametersEnd - 2), final)
                                  : std::string{}};
}

}  // namespace cnf

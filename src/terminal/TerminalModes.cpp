/*
 * Builds the bytes that turn a terminal's private modes on and put them back, and reads the
 * terminal's answers about how each mode was found. ModesFor picks the mode numbers from the
 * terminal's family. Start sends one state question per mode, then a device-attributes question,
 * then the modes turned on. Take records each answer into the mode's found state and marks
 * everything answered once the device attributes arrive. Off, called before any answer, resets
 * every mode.
 */
#include "terminal/TerminalModes.h"

#include <charconv>

#include "terminal/TerminalFamily.h"

namespace cnf {
namespace {

// "ESC [ ? a ; b final" for the numbers; nothing for none.
std::string PrivateModes(const std::vector<int>& numbers, char final) {
  // No numbers give no bytes at all, never a bare "ESC [ ? h"; {1036, 1039} with 'h' gives "ESC [
  // ? 1036 ; 1039 h".
  if (numbers.empty()) return {};
  std::string out = "\x1b[?";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    out += (i == 0 ? "" : ";") + std::to_string(numbers[i]);
  }
  return out + final;
}

int Number(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Anything not wholly a decimal number, such as "12a" or "", gives -1, which matches no mode.
  return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

}  // namespace

TerminalModes::TerminalModes(const std::vector<int>& numbers) {
  for (const int number : numbers) modes_.push_back({number, std::nullopt});
}

std::string TerminalModes::Start() const {
  if (modes_.empty()) return {};
  std::string out;
  for (const Mode& mode : modes_) out += "\x1b[?" + std::to_string(mode.number) + "$p";
  return out + "\x1b[c" + On();
}

std::string TerminalModes::On() const {
  std::vector<int> numbers;
  for (const Mode& mode : modes_) numbers.push_back(mode.number);
  return PrivateModes(numbers, 'h');
}

std::string TerminalModes::Off() const {
  std::vector<int> set;
  std::vector<int> reset;
  // A mode with no answer, or answered 0 (unknown), has no found value and so is reset.
  for (const Mode& mode : modes_) (mode.found.value_or(false) ? set : reset).push_back(mode.number);
  return PrivateModes(reset, 'l') + PrivateModes(set, 'h');
}

bool TerminalModes::Take(std::string_view report) {
  if (modes_.empty() || !report.starts_with('?')) return false;
  if (report.ends_with('c')) {
    // The device attributes, asked after the modes: every answer is in.
    const bool awaited = !answered_;
    answered_ = true;
    // Only the first device-attributes answer counts as awaited; a repeat returns false.
    return awaited;
  }
  if (!report.ends_with("$y")) return false;
  // "? mode ; state $ y": 1 set, 2 reset, 3 and 4 permanently so, 0 unknown.
  const std::string_view body = report.substr(1, report.size() - 3);
  const std::size_t semicolon = body.find(';');
  if (semicolon == std::string_view::npos) return false;
  const int number = Number(body.substr(0, semicolon));
  const int state = Number(body.substr(semicolon + 1));
  for (Mode& mode : modes_) {
    if (mode.number != number) continue;
    // State 0 leaves found untouched, yet the answer still counts as one to a question asked here.
    if (state >= 1 && state <= 4) mode.found = state == 1 || state == 3;
    return true;
  }
  return false;
}

TerminalModes ModesFor(std::string_view term, bool mouse) {
  std::vector<int> numbers;
  const TerminalFamily* family = FamilyOf(term);
  if (family == nullptr) return TerminalModes(numbers);
  if (family->altSendsEscape) numbers.insert(numbers.end(), {1036, 1039});
  if (family->marksPastes) numbers.push_back(2004);
  // Mouse reports in the SGR form (1006), of presses and releases (1000).
  if (family->mouse && mouse) numbers.insert(numbers.end(), {1000, 1006});
  return TerminalModes(numbers);
}

}  // namespace cnf

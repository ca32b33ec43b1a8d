#pragma once

#include <array>
#include <cassert>
#include <string>

namespace cnf {

// The 46 text settings of the invoicing program, numbered 1 to 46. Every value
// is text: numbers as typed digits, flags as "TRUE" or "FALSE", drawing
// characters as one CP437 byte. No value holds a CR or an LF.
class SettingsTable {
 public:
  static constexpr int kEntryCount = 46;

  std::string& operator[](int entry) { return entries_[Slot(entry)]; }
  const std::string& operator[](int entry) const { return entries_[Slot(entry)]; }

  bool operator==(const SettingsTable&) const = default;

 private:
  static std::size_t Slot(int entry) {
    assert(entry >= 1 && entry <= kEntryCount);
    return static_cast<std::size_t>(entry - 1);
  }
  std::array<std::string, kEntryCount> entries_;
};

// The factory default of one entry (1 to 46).
std::string FactoryDefault(int entry);
// Assigns all 46 factory defaults.
void SetFactoryDefaults(SettingsTable& table);

}  // namespace cnf

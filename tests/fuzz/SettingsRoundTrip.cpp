/*
 * Checks that any input the settings parser accepts survives a write and a second read unchanged,
 * and returns the first failed check as text, an empty string meaning every check held.
 */
#include "SettingsRoundTrip.h"

#include "settings/SettingsFile.h"

namespace cnf::fuzz {

std::string CheckSettingsRoundTrip(std::string_view bytes) {
  const auto table = ParseSettings(bytes);
  // Input the parser rejects has nothing to round-trip, so it counts as a pass.
  if (!table) return "";
  for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
    if ((*table)[entry].find_first_of("\r\n") != std::string::npos) {
      return "entry " + std::to_string(entry) + " holds a line end";
    }
  }
  const std::string written = FormatSettings(*table);
  const auto again = ParseSettings(written);
  if (!again) return "the written file lost its version line";
  if (*again != *table) return "a value changed between write and read";
  if (FormatSettings(*again) != written) return "writing twice gives different bytes";
  // Read as the commands read it, a file this program wrote comes back whole.
  if (ParseSettings(written, EntryBlanks::kKept) != table) return "blanks kept added or lost some";
  return "";
}

}  // namespace cnf::fuzz

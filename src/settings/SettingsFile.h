#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/SettingsTable.h"

namespace cnf {

inline constexpr std::string_view kVersionTag = "ORVO-MAXI 2.1";
inline constexpr std::string_view kSettingsFileName = "QX.CNF";
inline constexpr int kSettingsFileLines = SettingsTable::kEntryCount + 1;

// The system's reason when a file operation failed, such as
// "QX.CNF: No space left on device"; empty when it worked.
using FileError = std::optional<std::string>;

// Reads the bytes of a settings file. A line ends at CR LF, LF or a lone CR;
// every line is trimmed of blanks at both ends. Returns nothing when the first
// line is not the version tag. Entries the file does not reach keep their
// factory defaults; lines after the last entry are ignored.
std::optional<SettingsTable> ParseSettings(std::string_view bytes);
// The file's bytes: the version tag, then the 46 entries, each line ended by CR LF.
std::string FormatSettings(const SettingsTable& table);

// Fills the table from the settings file at path. A missing, unreadable or
// foreign file is replaced by the factory defaults; the error is that of the
// write when even that fails.
FileError LoadSettings(SettingsTable& table,
                       const std::string& path = std::string(kSettingsFileName));
// Writes the whole table to path, replacing the old file atomically.
FileError SaveSettings(const SettingsTable& table,
                       const std::string& path = std::string(kSettingsFileName));

// Replaces the file at path (following a symbolic link) with bytes: a temporary
// file in the same folder is written in full, synced and renamed over it, with
// the old file's permissions. On failure the old file is untouched and no
// temporary file is left.
FileError ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace cnf

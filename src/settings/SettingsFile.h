#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileError.h"
#include "settings/SettingsTable.h"

namespace cnf {

inline constexpr std::string_view kVersionTag = "ORVO-MAXI 2.1";
inline constexpr std::string_view kSettingsFileName = "QX.CNF";
inline constexpr int kSettingsFileLines = SettingsTable::kEntryCount + 1;
// The most that is read of a settings file: 47 lines need far less.
inline constexpr std::size_t kSettingsReadLimit = 64 * 1024;
// The most that is kept of one line; the longest entry the screens edit has 79 characters.
inline constexpr std::size_t kSettingsLineLimit = 1024;

// The settings file as a run last read or wrote it: F10 compares it with the disk
// so that a change made meanwhile by another program or session is never lost unseen.
struct SettingsOnDisk {
  bool present = false;
  std::string bytes;  // at most kSettingsReadLimit
  bool operator==(const SettingsOnDisk&) const = default;
};

// Reads the bytes of a settings file. A line ends at CR LF, LF or a lone CR;
// every line is trimmed of blanks at both ends and cut to kSettingsLineLimit
// bytes. Returns nothing when the first line is not the version tag. Entries the
// file does not reach keep their factory defaults; lines after the last entry
// are ignored.
std::optional<SettingsTable> ParseSettings(std::string_view bytes);
// How many entries the bytes hold after their version line (0 to 46): fewer
// when the file ends early and the rest read as factory defaults.
int EntriesPresent(std::string_view bytes);
// The file's bytes: the version tag, then the 46 entries, each line ended by CR LF.
std::string FormatSettings(const SettingsTable& table);

// What path holds now: absent, or its first kSettingsReadLimit bytes. Anything
// but an ordinary file (directory, FIFO, device, socket) is an error and is never
// opened; so is a file that exists but cannot be read.
FileError ReadSettingsFile(SettingsOnDisk& found,
                           const std::string& path = std::string(kSettingsFileName));

// Fills the table from the settings file at path. A missing, empty or foreign
// file is replaced by the factory defaults. An error leaves the file as it was:
// a special or unreadable file, or the reason the defaults could not be written.
// seen receives the file as read or written.
FileError LoadSettings(SettingsTable& table, SettingsOnDisk& seen,
                       const std::string& path = std::string(kSettingsFileName));
FileError LoadSettings(SettingsTable& table,
                       const std::string& path = std::string(kSettingsFileName));
// Writes the whole table to path with ReplaceFile; seen receives what was written.
FileError SaveSettings(const SettingsTable& table, SettingsOnDisk& seen,
                       const std::string& path = std::string(kSettingsFileName));
FileError SaveSettings(const SettingsTable& table,
                       const std::string& path = std::string(kSettingsFileName));

}  // namespace cnf

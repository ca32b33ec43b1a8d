#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "settings/SettingsTable.h"

namespace cnf {

inline constexpr std::string_view kVersionTag = "ORVO-MAXI 2.1";
inline constexpr std::string_view kSettingsFileName = "QX.CNF";
inline constexpr int kSettingsFileLines = SettingsTable::kEntryCount + 1;
// The most of a settings file that is read: far beyond any real one (the
// settings have no length limit of their own), yet bounded, so that a huge or
// endless file can neither fill the memory nor be half read. A larger file is
// refused whole, never read in part.
inline constexpr std::size_t kSettingsReadLimit = std::size_t{16} << 20;

// The settings file as a run last read or wrote it: F10 compares it with the disk
// so that a change made meanwhile by another program or session is never lost unseen.
struct SettingsOnDisk {
  bool present = false;
  std::string bytes;     // the whole file
  std::string linkedTo;  // where a symbolic link at the name led
  bool operator==(const SettingsOnDisk& other) const {
    return present == other.present && bytes == other.bytes;
  }
};

// What becomes of the blanks at both ends of an entry's line: the screens trim
// them as they load; the commands keep them, so get shows the file as it is
// and set leaves the entries it does not change byte for byte.
enum class EntryBlanks { kTrimmed, kKept };

// Reads the bytes of a settings file. A line ends at CR LF, LF or a lone CR;
// every line is kept whole, its blanks at both ends as blanks says (the version
// line is always compared trimmed). Returns nothing when the first line is not
// the version tag. Entries the file does not reach keep their factory
// defaults; lines after the last entry are ignored.
std::optional<SettingsTable> ParseSettings(std::string_view bytes,
                                           EntryBlanks blanks = EntryBlanks::kTrimmed);
// How many entries the bytes hold after their version line (0 to 46): fewer
// when the file ends early and the rest read as factory defaults.
int EntriesPresent(std::string_view bytes);
// How many lines the bytes hold after the last entry: none in a file this
// program wrote; a save cut short in place can leave an old tail there.
int LinesAfterLastEntry(std::string_view bytes);
// The file's bytes: the version tag, then the 46 entries, each line ended by CR LF.
std::string FormatSettings(const SettingsTable& table);

// What path holds now, read whole under a shared lock, so never half written
// by a writer: absent, or its bytes. Anything but an ordinary file (directory,
// FIFO, device, socket), a file that exists but cannot be read, a file larger
// than kSettingsReadLimit and a link another user planted are errors.
Result<SettingsOnDisk> ReadSettingsFile(const std::string& path = std::string(kSettingsFileName));

// A writer's decision, made on the file as it is now under the writer's lock:
// the table to save into save, nothing there to leave the file as it is, or a
// failure to refuse.
using SettingsChange =
    std::function<Result<>(const SettingsOnDisk& now, std::optional<SettingsTable>& save)>;

// Every change of the settings file: holds the file under the exclusive lock,
// reads it whole, asks change, and saves what it decides before anyone else
// may read or write the file. A file created meanwhile by another writer is
// read and change asked again. seen receives the file as it was left. A change
// that saves nothing needs no write permission.
Result<> ChangeSettings(const SettingsChange& change, SettingsOnDisk& seen,
                        const std::string& path = std::string(kSettingsFileName));

// Fills the table from the settings file at path. A missing, empty or foreign
// file is replaced by the factory defaults, except a file that a symbolic link
// leads to: one that holds no settings may be anybody's and stays. A failure
// leaves the file as it was: a special or unreadable file, or the reason the
// defaults could not be written. seen receives the file as read or written.
Result<> LoadSettings(SettingsTable& table, SettingsOnDisk& seen,
                      const std::string& path = std::string(kSettingsFileName));
Result<> LoadSettings(SettingsTable& table,
                      const std::string& path = std::string(kSettingsFileName));
// Writes the whole table to path, whatever it holds; seen receives what was
// written. A file that a link leads to and that holds no settings is refused.
Result<> SaveSettings(const SettingsTable& table, SettingsOnDisk& seen,
                      const std::string& path = std::string(kSettingsFileName));
Result<> SaveSettings(const SettingsTable& table,
                      const std::string& path = std::string(kSettingsFileName));
}  // namespace cnf

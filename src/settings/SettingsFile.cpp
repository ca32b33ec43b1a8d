#include "settings/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include "platform/OrdinaryFile.h"
#include "settings/SettingText.h"

namespace cnf {
namespace {

// Splits at CR LF, LF and lone CR; a last line without an ending counts too.
std::vector<std::string_view> SplitLines(std::string_view bytes, std::size_t maxLines) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size() && lines.size() < maxLines) {
    const auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace

std::optional<SettingsTable> ParseSettings(std::string_view bytes, EntryBlanks blanks) {
  const auto lines = SplitLines(bytes, kSettingsFileLines);
  if (lines.empty() || TrimBlanks(lines[0]) != kVersionTag) return std::nullopt;
  SettingsTable table;
  for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
    const auto line = static_cast<std::size_t>(entry);
    if (line >= lines.size()) {
      table[entry] = FactoryDefault(entry);
    } else {
      table[entry] = blanks == EntryBlanks::kKept ? lines[line] : TrimBlanks(lines[line]);
    }
  }
  return table;
}

int EntriesPresent(std::string_view bytes) {
  const auto lines = SplitLines(bytes, kSettingsFileLines);
  return lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
}

int LinesAfterLastEntry(std::string_view bytes) {
  const auto lines = SplitLines(bytes, std::numeric_limits<std::size_t>::max());
  return std::max(0, static_cast<int>(lines.size()) - kSettingsFileLines);
}

std::string FormatSettings(const SettingsTable& table) {
  std::string bytes(kVersionTag);
  bytes += "\r\n";
  for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
    bytes += table[entry];
    bytes += "\r\n";
  }
  return bytes;
}

namespace {

// Reads the file held into found.
FileError ReadHeld(const LockedFile& file, SettingsOnDisk& found) {
  found = SettingsOnDisk{};
  if (!file.Present()) return std::nullopt;
  if (auto error = file.Read(kSettingsReadLimit, found.bytes)) return error;
  found.present = true;
  found.linkedTo = file.LinkedTo();
  return std::nullopt;
}

// Whether the defaults may take the place of the file found: not when a link
// leads to a file that holds no settings. It may be anybody's, and followed
// there by mistake or planted; it is named, and left as it is.
FileError DefaultsMayReplace(const SettingsOnDisk& now, const std::string& path) {
  if (now.present && !now.linkedTo.empty() && !ParseSettings(now.bytes)) {
    return path + ": a link to " + now.linkedTo + ", which holds no settings; not replaced";
  }
  return std::nullopt;
}

// How often a writer starts again when another writer created the file first.
constexpr int kCreationRounds = 10;

}  // namespace

FileError ReadSettingsFile(SettingsOnDisk& found, const std::string& path) {
  found = SettingsOnDisk{};
  LockedFile file;
  if (auto error = file.Open(path, LockedFile::Access::kRead)) return error;
  return ReadHeld(file, found);
}

FileError ChangeSettings(const SettingsChange& change, SettingsOnDisk& seen,
                         const std::string& path) {
  for (int round = 0; round < kCreationRounds; ++round) {
    LockedFile file;
    if (auto error = file.Open(path, LockedFile::Access::kWrite)) return error;
    SettingsOnDisk now;
    if (auto error = ReadHeld(file, now)) return error;
    std::optional<SettingsTable> save;
    if (auto refused = change(now, save)) return refused;
    if (!save) {
      seen = std::move(now);
      return std::nullopt;
    }
    std::string bytes = FormatSettings(*save);
    bool appeared = false;
    if (auto error = file.Replace(bytes, appeared)) return error;
    if (!appeared) {
      seen = SettingsOnDisk{true, std::move(bytes), now.linkedTo};
      return std::nullopt;
    }
  }
  return FileErrorReason(path, EAGAIN);
}

FileError LoadSettings(SettingsTable& table, SettingsOnDisk& seen, const std::string& path) {
  RemoveStaleTemporaries(path);
  SettingsOnDisk found;
  if (auto error = ReadSettingsFile(found, path)) return error;
  if (found.present) {
    if (auto loaded = ParseSettings(found.bytes)) {
      table = std::move(*loaded);
      seen = std::move(found);
      return std::nullopt;
    }
  }
  // The defaults are decided on again under the writer's lock: another run may
  // have written the file since it was read.
  return ChangeSettings(
      [&](const SettingsOnDisk& now, std::optional<SettingsTable>& save) -> FileError {
        if (now.present) {
          if (auto loaded = ParseSettings(now.bytes)) {
            table = std::move(*loaded);
            return std::nullopt;
          }
        }
        if (auto refused = DefaultsMayReplace(now, path)) return refused;
        SetFactoryDefaults(table);
        save = table;
        return std::nullopt;
      },
      seen, path);
}

FileError LoadSettings(SettingsTable& table, const std::string& path) {
  SettingsOnDisk seen;
  return LoadSettings(table, seen, path);
}

FileError SaveSettings(const SettingsTable& table, SettingsOnDisk& seen, const std::string& path) {
  return ChangeSettings(
      [&](const SettingsOnDisk& now, std::optional<SettingsTable>& save) -> FileError {
        if (auto refused = DefaultsMayReplace(now, path)) return refused;
        save = table;
        return std::nullopt;
      },
      seen, path);
}

FileError SaveSettings(const SettingsTable& table, const std::string& path) {
  SettingsOnDisk seen;
  return SaveSettings(table, seen, path);
}

}  // namespace cnf

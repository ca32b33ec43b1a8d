/*
 * Reads and writes the settings file: a version tag line followed by one line per entry.
 * ParseSettings and FormatSettings convert between bytes and a SettingsTable. ChangeSettings is
 * the one write path: it holds the writer's lock while it rereads the file, lets a callback decide
 * whether and what to save, and retries when another writer created the file first. LoadSettings
 * parses without the writer's lock and falls back to that path only when the file is absent or
 * does not parse, and each call that succeeds records in seen what is now on disk.
 */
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
  // An ending at the very end opens no further line: "A\r\n" gives one line, and empty bytes give
  // none.
  while (start < bytes.size() && lines.size() < maxLines) {
    const auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
    // A CR directly followed by LF is one line ending: "A\r\nB" gives A and B, while "A\r\rB"
    // gives A, an empty line and B.
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace

std::optional<SettingsTable> ParseSettings(std::string_view bytes, EntryBlanks blanks) {
  const auto lines = SplitLines(bytes, kSettingsFileLines);
  // Without the tag on the first line, blanks around it allowed, the bytes are not settings at
  // all.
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
  // The tag line is not an entry, and lines past kSettingsFileLines are not counted.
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

// The file held, read whole.
Result<SettingsOnDisk> ReadHeld(const LockedFile& file) {
  SettingsOnDisk found;
  // A missing file is a result with present false, not a failure.
  if (!file.Present()) return found;
  Result<std::string> bytes = file.Read(kSettingsReadLimit);
  if (!bytes) return bytes.failure();
  found.present = true;
  found.bytes = std::move(*bytes);
  found.linkedTo = file.LinkedTo();
  return found;
}

// Whether the defaults may take the place of the file found: not when a link
// leads to a file that holds no settings. It may be anybody's, and followed
// there by mistake or planted; it is named, and left as it is.
Result<> DefaultsMayReplace(const SettingsOnDisk& now, const std::string& path) {
  if (now.present && !now.linkedTo.empty() && !ParseSettings(now.bytes)) {
    return Failure{path + ": a link to " + now.linkedTo +
                   ", which holds no settings; not replaced"};
  }
  return {};
}

// How often a writer starts again when another writer created the file first.
constexpr int kCreationRounds = 10;

}  // namespace

Result<SettingsOnDisk> ReadSettingsFile(const std::string& path) {
  LockedFile file;
  if (Result<> opened = file.Open(path, LockedFile::Access::kRead); !opened) {
    return opened.failure();
  }
  return ReadHeld(file);
}

Result<> ChangeSettings(const SettingsChange& change, SettingsOnDisk& seen,
                        const std::string& path) {
  for (int round = 0; round < kCreationRounds; ++round) {
    LockedFile file;
    if (Result<> opened = file.Open(path, LockedFile::Access::kWrite); !opened) return opened;
    Result<SettingsOnDisk> now = ReadHeld(file);
    if (!now) return now.failure();
    std::optional<SettingsTable> save;
    if (Result<> decided = change(*now, save); !decided) return decided;
    if (!save) {
      seen = std::move(*now);
      return {};
    }
    std::string bytes = FormatSettings(*save);
    const Result<LockedFile::Replaced> replaced = file.Replace(bytes);
    if (!replaced) return replaced.failure();
    // Any other outcome means another writer created the file first, so the round starts over with
    // a fresh open and reread.
    if (*replaced == LockedFile::Replaced::kWritten) {
      seen = SettingsOnDisk{true, std::move(bytes), now->linkedTo};
      return {};
    }
  }
  // After kCreationRounds such rounds the write gives up as EAGAIN.
  return FileFailure(path, EAGAIN);
}

Result<> LoadSettings(SettingsTable& table, SettingsOnDisk& seen, const std::string& path) {
  RemoveStaleTemporaries(path);
  Result<SettingsOnDisk> found = ReadSettingsFile(path);
  if (!found) return found.failure();
  if (found->present) {
    // Bytes that do not parse fall through to the locked path, which may replace them with
    // defaults.
    if (auto loaded = ParseSettings(found->bytes)) {
      table = std::move(*loaded);
      seen = std::move(*found);
      return {};
    }
  }
  // The defaults are decided on again under the writer's lock: another run may
  // have written the file since it was read.
  return ChangeSettings(
      [&](const SettingsOnDisk& now, std::optional<SettingsTable>& save) -> Result<> {
        // Settings written by another run since the read are taken, and nothing is saved.
        if (now.present) {
          if (auto loaded = ParseSettings(now.bytes)) {
            table = std::move(*loaded);
            return {};
          }
        }
        if (Result<> allowed = DefaultsMayReplace(now, path); !allowed) return allowed;
        SetFactoryDefaults(table);
        // The defaults are saved to the file as well as loaded.
        save = table;
        return {};
      },
      seen, path);
}

Result<> LoadSettings(SettingsTable& table, const std::string& path) {
  SettingsOnDisk seen;
  return LoadSettings(table, seen, path);
}

Result<> SaveSettings(const SettingsTable& table, SettingsOnDisk& seen, const std::string& path) {
  return ChangeSettings(
      [&](const SettingsOnDisk& now, std::optional<SettingsTable>& save) -> Result<> {
        if (Result<> allowed = DefaultsMayReplace(now, path); !allowed) return allowed;
        save = table;
        return {};
      },
      seen, path);
}

Result<> SaveSettings(const SettingsTable& table, const std::string& path) {
  SettingsOnDisk seen;
  return SaveSettings(table, seen, path);
}

}  // namespace cnf

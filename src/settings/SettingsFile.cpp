#include "settings/SettingsFile.h"

#include <algorithm>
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

std::optional<SettingsTable> ParseSettings(std::string_view bytes) {
  const auto lines = SplitLines(bytes, kSettingsFileLines);
  if (lines.empty() || TrimBlanks(lines[0]) != kVersionTag) return std::nullopt;
  SettingsTable table;
  for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
    const auto line = static_cast<std::size_t>(entry);
    table[entry] = line < lines.size()
                       ? std::string(TrimBlanks(lines[line]).substr(0, kSettingsLineLimit))
                       : FactoryDefault(entry);
  }
  return table;
}

int EntriesPresent(std::string_view bytes) {
  const auto lines = SplitLines(bytes, kSettingsFileLines);
  return lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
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

FileError ReadSettingsFile(SettingsOnDisk& found, const std::string& path) {
  found = SettingsOnDisk{};
  std::optional<std::string> bytes;
  if (auto error = ReadOrdinaryFile(path, kSettingsReadLimit, bytes)) return error;
  if (bytes) found = SettingsOnDisk{true, std::move(*bytes)};
  return std::nullopt;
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
  SetFactoryDefaults(table);
  return SaveSettings(table, seen, path);
}

FileError LoadSettings(SettingsTable& table, const std::string& path) {
  SettingsOnDisk seen;
  return LoadSettings(table, seen, path);
}

FileError SaveSettings(const SettingsTable& table, SettingsOnDisk& seen, const std::string& path) {
  std::string bytes = FormatSettings(table);
  if (auto error = ReplaceFile(path, bytes)) return error;
  bytes.resize(std::min(bytes.size(), kSettingsReadLimit));
  seen = SettingsOnDisk{true, std::move(bytes)};
  return std::nullopt;
}

FileError SaveSettings(const SettingsTable& table, const std::string& path) {
  SettingsOnDisk seen;
  return SaveSettings(table, seen, path);
}

}  // namespace cnf

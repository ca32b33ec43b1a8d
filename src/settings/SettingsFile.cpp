#include "settings/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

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

std::string Reason(std::string_view name, int error) {
  return std::string(name) + ": " + std::strerror(error);
}

// Reads the start of the file: enough bytes for every line the parser looks at.
std::optional<std::string> ReadHead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  std::size_t lineEnds = 0;
  char chunk[65536];
  // Twice the line count: CR LF counts two, so this always covers every line.
  while (lineEnds < 2 * kSettingsFileLines) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const std::string_view piece(chunk, static_cast<std::size_t>(got));
    lineEnds += static_cast<std::size_t>(std::count_if(
        piece.begin(), piece.end(), [](char ch) { return ch == '\r' || ch == '\n'; }));
    bytes.append(piece);
  }
  ::close(fd);
  return bytes;
}

// The file that a write to path replaces: the target of a symbolic link.
std::string ResolveTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  // A dangling link: create the file it names.
  const ssize_t size = ::readlink(path.c_str(), resolved, sizeof resolved - 1);
  if (size <= 0) return path;
  std::string target(resolved, static_cast<std::size_t>(size));
  if (target.front() == '/') return target;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

}  // namespace

std::optional<SettingsTable> ParseSettings(std::string_view bytes) {
  const auto lines = SplitLines(bytes, kSettingsFileLines);
  if (lines.empty() || TrimBlanks(lines[0]) != kVersionTag) return std::nullopt;
  SettingsTable table;
  for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
    const auto line = static_cast<std::size_t>(entry);
    table[entry] =
        line < lines.size() ? std::string(TrimBlanks(lines[line])) : FactoryDefault(entry);
  }
  return table;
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

FileError LoadSettings(SettingsTable& table, const std::string& path) {
  if (const auto bytes = ReadHead(path)) {
    if (auto loaded = ParseSettings(*bytes)) {
      table = std::move(*loaded);
      return std::nullopt;
    }
  }
  SetFactoryDefaults(table);
  return SaveSettings(table, path);
}

FileError SaveSettings(const SettingsTable& table, const std::string& path) {
  return ReplaceFile(path, FormatSettings(table));
}

FileError ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::string target = ResolveTarget(path);
  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return Reason(path, EISDIR);

  std::string temporary = folder + "/." + base + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Reason(path, errno);

  int error = 0;
  if (!WriteAll(fd, bytes)) error = errno;
  if (error == 0 && ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode()) != 0)
    error = errno;
  if (error == 0 && exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    (void)::fchown(fd, old.st_uid, old.st_gid);  // keeps the owner where we may; not fatal
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return Reason(path, error);
  }
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);  // makes the rename durable; a failure here loses nothing
    ::close(dirFd);
  }
  return std::nullopt;
}

}  // namespace cnf

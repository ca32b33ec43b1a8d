#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileError.h"

namespace cnf {

// Reads the first limit bytes of the ordinary file at path into bytes; bytes
// stays empty when there is no such file. Anything but an ordinary file
// (directory, FIFO, device, socket) is an error and is never opened; so is a
// file that exists but cannot be read.
FileError ReadOrdinaryFile(const std::string& path, std::size_t limit,
                           std::optional<std::string>& bytes);

// Replaces the content of the file at path (following a symbolic link) with
// bytes, never leaving a partial file. An ordinary, single-link file whose
// owner and group a new file can keep is replaced by a synced temporary file
// renamed over it, with its permissions; a file with more links, an owner or
// group we cannot give, or a folder that takes no new file is rewritten in
// place, its old bytes put back when the write fails. A write-protected file
// (no write permission in its mode, even for root) or anything but an ordinary
// file is an error and stays untouched.
FileError ReplaceFile(const std::string& path, std::string_view bytes);

// Removes the temporary files of saves that were cut short (the program killed
// mid-save) from the folder of path: ordinary files named as ReplaceFile names
// them (a dot, the file's name, a dot, the saving process's id, "-" and six letters or digits:
// ".QX.CNF.417-a8Zq0x"), owned by us, not locked by a save in progress, and holding bytes, or left
// by a process that is gone, or older than a few seconds.
void RemoveStaleTemporaries(const std::string& path);

// Makes sure no ordinary file is left at path: deletes it (or the symbolic
// link to it); a missing file is no error. Anything but an ordinary file is
// refused and stays.
FileError RemoveOrdinaryFile(const std::string& path);

}  // namespace cnf
